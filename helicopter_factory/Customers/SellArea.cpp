#include "helicopter_factory/Customers/SellArea.h"

#include "platform/scene/GameObject.h"

void SellArea::OnCreate() { sellText = gameObject().GetComponentInChildren<platform::Text>(true); }

void SellArea::EnableText() {
  if (platform::Text* text = sellText.Get()) text->SetColor(enableSellArea ? platform::Vec4(0, 1, 0, 1) : platform::Vec4(1, 0, 0, 1));
}
