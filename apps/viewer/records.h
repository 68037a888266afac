// Annotations as bytes: each one stored as the persistent-object stream stores it (its class
// tag, then its record), so that a copy read back is the annotation as it was, of its class.
// The history keeps these bytes rather than live objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "annotations/base.h"

class CUAODoc;

namespace uao::viewer {

using Bytes = std::vector<uint8_t>;

Bytes StoreAnnotation(const CUAO& annotation);
// A new annotation from StoreAnnotation's bytes; std::runtime_error when they do not hold one.
std::unique_ptr<CUAO> LoadAnnotation(const Bytes& bytes);

// The document's default-property prototypes, all eight records in member order.
Bytes StorePrototypes(CUAODoc& doc);
void LoadPrototypes(CUAODoc& doc, const Bytes& bytes);

}  // namespace uao::viewer
