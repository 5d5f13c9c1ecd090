// The one way the engine speaks to the player: every text it has for the
// player (a rule's message, a room's description, an item sentence) goes to
// the front end's narrator, whole and unwrapped, in the order it is said.
#pragma once

#include <string_view>

class Narrator {
  public:
    virtual ~Narrator() = default;
    virtual void say(std::string_view text) = 0;
};
