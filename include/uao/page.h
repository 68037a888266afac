// The page API: what a host does with a page and its annotation file in a few calls.
//
//   uao::PageImage        a page image read from and written to PNG, JPEG, TIFF or BMP
//   uao::RenderPage       the page with a document's annotations over it, as a viewer shows it
//   uao::BurnPage         the annotations burned into the page through their masks
//   uao::OpenDocument     an annotation file read into a new document (ReadDocument from memory)
//   uao::SaveDocument     a document written in any of the three versions, all or nothing
//   uao::SidecarPath      where the annotation file of a page (of a multi-page TIFF) lies
//   uao::Result, Error    what a fallible call gives back: its value, or what was wrong and where
//
// Ownership: a PageImage owns its pixels; a CUAODoc owns its annotations. The functions lend
// both for the call and keep nothing.
//
// Threads: the functions keep no state of their own. Two threads may work on different
// documents and pages at once; one document or page is used by one thread at a time. The
// interface's process-wide values (CUAO::iResolution, CUAO::iLogPixsY and the sticky notes'
// fit flag) are shared by every thread.
#pragma once

#include "page/annotation_list.h"
#include "page/burn.h"
#include "page/dib_block.h"
#include "page/document_io.h"
#include "page/page_image.h"
#include "page/render.h"
#include "page/result.h"
#include "page/sidecar.h"
