#pragma once

#include "platform/component.hpp"

namespace sw {

// Marks a coin of the coin burst; the burst itself moves it.
class Coin final : public ComponentOf<Coin> {};

}  // namespace sw
