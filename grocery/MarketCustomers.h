#pragma once
// One kind of customer at the counter's set-up; its scenes name the voice "customerSound".

#include "grocery/ShopCustomer.h"

class MarketCustomers : public ShopCustomer {
 public:
  MarketCustomers() : ShopCustomer("customerSound") {}
};
