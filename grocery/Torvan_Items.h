#pragma once
// One item on the shelves of a shop with self-timed order boxes; New_ItemClickHandler makes it
// tappable.

#include "grocery/ShelfItem.h"

class Torvan_Items : public ShelfItem {
 public:
  // Whether the pointer is over any on-screen widget now.
  bool IsMouseOverUI() const;
};
