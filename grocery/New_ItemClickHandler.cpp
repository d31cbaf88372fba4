/*
 * Hands the tapped item to New_CustomerManager; without one, nothing happens.
 */
#include "grocery/New_ItemClickHandler.h"

#include "grocery/New_CustomerManager.h"

void New_ItemClickHandler::OnClick() {
  if (auto* m = New_CustomerManager::Instance) m->OnClickItem(item.get());
}
