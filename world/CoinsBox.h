#pragma once
// The coin box of the driving screen: the coins picked up in this level, shown on its text
// label and updated as each coin is collected. Starts at 0 with every scene load.
#include <cstdint>

#include "platform/core/component.h"

namespace zr {
class Text;
}

namespace zorvo {

class CoinsBox : public zr::Component {
 public:
  ZR_COMPONENT(CoinsBox);

  zr::Handle<zr::Text> label;  // the number is written here
  int32_t coins = 0;           // state: picked up since the level started

  static zr::Handle<CoinsBox> instance;  // the box that started last

  static void describe(zr::ClassBuilder<CoinsBox>& c);

  void add(int32_t amount);
  void start() override;

 private:
  void show();
};

}  // namespace zorvo
