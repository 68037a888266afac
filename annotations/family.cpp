/*
 * Looks up annotation classes by name and capabilities by kind code, in constant tables searched
 * from front to back. An unknown name gives null and an unknown capability code gives 0.
 */
#include <algorithm>

#include "annotations/base.h"

namespace uao::annotations {

namespace {

// Which kinds answer which capability code with yes; every other pair answers no.
struct CapabilityRow {
  int code;
  std::array<int, 4> kinds;  // -1 pads unused places
};

constexpr std::array<CapabilityRow, 5> kCapabilities = {{
    {kCapabilityStickerDialog, {Family("CUAOSticker").kind, -1, -1, -1}},
    {kCapabilityPenWidth, {Family("CUAOLine").kind, Family("CUAOStroke").kind, -1, -1}},
    {kCapabilityFont, {Family("CUAOSticker").kind, Family("CUAOText").kind, Family("CUAOTextStamp").kind, -1}},
    {kCapabilityStickerColors, {Family("CUAOSticker").kind, -1, -1, -1}},
    {kCapabilityColor,
     {Family("CUAOMark").kind, Family("CUAOLine").kind, Family("CUAOStroke").kind, Family("CUAOSticker").kind}},
}};

}  // namespace

// The result points into the static table, so it stays valid and the caller must not free it.
const FamilyEntry* FindFamily(std::string_view className) {
  const auto* it = std::ranges::find(kFamily, className, &FamilyEntry::className);
  return it == kFamily.end() ? nullptr : &*it;
}

int HasCapability(int kind, int code) {
  const auto* row = std::ranges::find(kCapabilities, code, &CapabilityRow::code);
  // Negative kinds are turned away because -1 would match the padding. Kind 4 with code 1002 finds
  // the line's entry and gives 1.
  if (row == kCapabilities.end() || kind < 0) return 0;
  return std::ranges::find(row->kinds, kind) != row->kinds.end() ? 1 : 0;
}

}  // namespace uao::annotations
