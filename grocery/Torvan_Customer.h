#pragma once
// One kind of customer at a self-timed order box; its scenes name the voice "sounds".

#include "grocery/ShopCustomer.h"

class Torvan_Customer : public ShopCustomer {
 public:
  Torvan_Customer() : ShopCustomer("sounds") {}
};
