// The working fixture of the checker's tests: a small world that breaks one
// finding at a time.
#pragma once

#include <string>

namespace check_test {

// A hall with a key and a locked door north to a garden: TAKE KEY, OPEN
// DOOR, NORTH reach the garden, the last room. The checker finds nothing.
struct Tables {
    std::string words =
        "LOOK|LOOK,L\nNORTH|NORTH,N\nSOUTH|SOUTH,S\nTAKE|TAKE,GET\nKEY|KEY\nOPEN|OPEN\n"
        "DOOR|DOOR\nQUIT|QUIT,Q\n";
    std::string flags = "DOOR_OPEN|0\n";
    std::string actions =
        "QUIT|*|1000|Bye!|QUIT_GAME()\n"
        "LOOK|*|1|*|LOOK_ROOM()\n"
        "TAKE KEY|ITEM_HERE(KEY)|10|You take the key.|TAKE(KEY)\n"
        "OPEN DOOR|IN(HALL) & HAS_ITEM(KEY)|10|The door opens.|ENABLE(DOOR_OPEN)\n"
        "NORTH|IN(HALL) & ENABLED(DOOR_OPEN)|10|You go north.|GOTO(GARDEN)\n"
        "SOUTH|IN(GARDEN)|10|You go south.|GOTO(HALL)\n";
    std::string rooms = "HALL\nGARDEN\n";
    std::string room_ins = "HALL|*|1|A hall with a door to the north.\nGARDEN|*|1|A garden.\n";
    std::string items = "KEY|a key|true|A small key.|HALL\n";
};

}  // namespace check_test
