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

// A lamp on a shelf, lit for good once taken: taking it, dropping it and
// climbing down leaves it behind, and the cellar's way out needs it. The
// drop is taken straight back by TAKE LAMP, so the explicit search's
// reduction never follows it.
inline Tables lamp_story() {
    Tables t;
    t.words = "TAKE|TAKE\nDROP|DROP\nLAMP|LAMP\nCLIMB|CLIMB\nOPEN|OPEN\n";
    t.flags = "LIT|0\n";
    t.actions =
        "TAKE LAMP|ITEM_HERE(LAMP)|1|Taken.|TAKE(LAMP) & ENABLE(LIT)\n"
        "DROP LAMP|HAS_ITEM(LAMP)|1|Dropped.|DROP(LAMP)\n"
        "CLIMB|IN(SHELF_ROOM) & ENABLED(LIT)|1|You climb down.|GOTO(CELLAR)\n"
        "OPEN|IN(CELLAR) & HAS_ITEM(LAMP)|1|Out.|GOTO(DAYLIGHT)\n";
    t.rooms = "SHELF_ROOM\nCELLAR\nDAYLIGHT\n";
    t.room_ins = "SHELF_ROOM|*|1|A shelf.\nCELLAR|*|1|A cellar.\nDAYLIGHT|*|1|Daylight.\n";
    t.items = "LAMP|a lamp|true|A lamp.|SHELF_ROOM\n";
    return t;
}

}  // namespace check_test
