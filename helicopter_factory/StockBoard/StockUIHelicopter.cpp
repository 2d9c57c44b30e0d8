/*
 * Counts the boxes accepted per colour against a fixed total and keeps labels and zones in step.
 * RowOf gathers a colour's count, total, label and zone, and the other operations work through
 * that row, so the green and pink crossing lives in one place. isAvailable changes the count but
 * not the text, so UpdateText has to follow before the label shows the new number.
 */
#include "helicopter_factory/StockBoard/StockUIHelicopter.h"

#include <cstdio>

#include "platform/scene/GameObject.h"

namespace {
const platform::Vec4 kWhite{1, 1, 1, 1};
const platform::Vec4 kGreen{0, 1, 0, 1};
}  // namespace

// Not const, because the row carries a pointer to the live count: incrementing through it changes
// the member. The total is only a copy.
StockUIHelicopter::Row StockUIHelicopter::RowOf(BoxTypes boxTypes) {
  switch (boxTypes) {
    case BoxTypes::Orange: return {&orangeBoxCount, totalOrangeCount, orangeBoxTxt.Get(), orangeStockpiler.Get()};
    // Green and pink are crossed over: each shows in the other's label and zone fields.
    case BoxTypes::Green: return {&greenBoxCount, totalGreenCount, pinkBoxTxt.Get(), pinkStockpiler.Get()};
    case BoxTypes::Pink: return {&pinkBoxCount, totalPinkCount, greenBoxTxt.Get(), greenStockpiler.Get()};
    case BoxTypes::Red: return {&redBoxCount, totalRedCount, redBoxTxt.Get(), redsSockpiler.Get()};
    case BoxTypes::Blue: return {&blueBoxCount, totalBlueCount, blueBoxTxt.Get(), blueSockpiler.Get()};
  }
  // A value outside the five colours gives an empty row, whose Present() is false, so callers skip
  // it.
  return {};
}

// Needs a row that is Present(), as the pointers are used unchecked; MarkComplete needs the same.
void StockUIHelicopter::WriteLabel(const Row& row) {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", *row.count, row.total);
  row.label->SetText(text);
}

void StockUIHelicopter::MarkComplete(const Row& row) {
  row.label->SetColor(kGreen);
  row.zone->gameObject().SetActive(false);
}

void StockUIHelicopter::OnCreate() {
  for (BoxTypes c : {BoxTypes::Orange, BoxTypes::Green, BoxTypes::Pink, BoxTypes::Red, BoxTypes::Blue})
    if (const Row row = RowOf(c); row.Present()) WriteLabel(row);
}

bool StockUIHelicopter::isAvailable(BoxTypes boxTypes) {
  const Row row = RowOf(boxTypes);
  if (!row.Present()) return false;
  // With a total of 3, three calls answer true and leave the count at 3; the fourth marks the
  // colour complete and answers false.
  if (*row.count < row.total) {
    ++*row.count;
    return true;
  }
  if (*row.count == row.total) MarkComplete(row);
  return false;
}

void StockUIHelicopter::UpdateText(BoxTypes boxTypes) {
  if (const Row row = RowOf(boxTypes); row.Present()) WriteLabel(row);
}

// Marks a colour as soon as its last box is counted, without waiting for one more refused request.
// A colour with total 0 is complete at once.
void StockUIHelicopter::EqualityCheck() {
  for (BoxTypes c : {BoxTypes::Orange, BoxTypes::Pink, BoxTypes::Green, BoxTypes::Red, BoxTypes::Blue})
    if (const Row row = RowOf(c); row.Present() && *row.count == row.total) MarkComplete(row);
}

void StockUIHelicopter::ResetEverything() {
  // Zeroed before the loop, so WriteLabel prints "0/total" and colours without a label or zone are
  // reset too.
  orangeBoxCount = pinkBoxCount = greenBoxCount = redBoxCount = blueBoxCount = 0;
  for (BoxTypes c : {BoxTypes::Orange, BoxTypes::Green, BoxTypes::Pink, BoxTypes::Red, BoxTypes::Blue}) {
    const Row row = RowOf(c);
    if (!row.Present()) continue;
    WriteLabel(row);
    row.label->SetColor(kWhite);
    row.zone->gameObject().SetActive(true);
    // The boxes the last helicopter took have served: nothing picks them up from the station.
    row.zone->ReturnStackedToPools();
  }
}

int StockUIHelicopter::Count(BoxTypes boxTypes) const {
  switch (boxTypes) {
    case BoxTypes::Orange: return orangeBoxCount;
    case BoxTypes::Green: return greenBoxCount;
    case BoxTypes::Pink: return pinkBoxCount;
    case BoxTypes::Red: return redBoxCount;
    case BoxTypes::Blue: return blueBoxCount;
  }
  return 0;
}

int StockUIHelicopter::Total(BoxTypes boxTypes) const {
  switch (boxTypes) {
    case BoxTypes::Orange: return totalOrangeCount;
    case BoxTypes::Green: return totalGreenCount;
    case BoxTypes::Pink: return totalPinkCount;
    case BoxTypes::Red: return totalRedCount;
    case BoxTypes::Blue: return totalBlueCount;
  }
  return 0;
}
