# The lighthouse: find the key, open the tower, fill and light the lamp.
# Compile it with greenhold-compile, or play it as it is:
#   greenhold-play --tables examples/lighthouse/lighthouse.story

word LOOK L EXAMINE X, NORTH N, SOUTH S, EAST E, WEST W, UP U CLIMB, DOWN D
word TAKE GET, DROP, OPEN, UNLOCK, FILL, LIGHT, DRAWER, KEY, DOOR, OIL CAN, LAMP
word INVENTORY I, HELP, QUIT Q

flag DRAWER_OPEN, DOOR_UNLOCKED, LAMP_FILLED

# Everywhere: what the rooms below do not answer themselves.
on QUIT: "Goodbye." then quit
on LOOK: look
on INVENTORY: inventory
on HELP: "Try LOOK, the directions, UP and DOWN, TAKE, DROP, OPEN and the like."
refuse NORTH, SOUTH, EAST, WEST, DOWN: "You can't go {command} from here."
refuse UP: "There is nothing to climb here.", TAKE: "Take what?", DROP: "Drop what?"

# The key starts nowhere: opening the drawer puts it in the cottage.
item KEY "an iron key" "A heavy iron key." take "You take the key." drop "You put the key down."

room SHORE "You stand on a stony shore at dusk. {if DOOR_UNLOCKED}The lighthouse door to the north stands open{else}A lighthouse rises to the north{end}; a cottage stands to the east."
  exit EAST to COTTAGE: "You walk over to the cottage.", NORTH to TOWER if DOOR_UNLOCKED: "You step into the lighthouse."
    else: "The lighthouse door is locked."
  on LOOK DOOR: "A stout door with a big iron lock."
  on UNLOCK DOOR if has KEY: "The key turns with a groan, and the door swings open." then enable DOOR_UNLOCKED
    else: "You have nothing to unlock it with."
  on OPEN DOOR: "{if DOOR_UNLOCKED}It is open already.{else}It is locked.{end}"

room COTTAGE "The keeper's cottage: a bed, a table and {if DRAWER_OPEN}an open{else}a{end} drawer. The door leads west."
  exit WEST to SHORE: "You go back out to the shore."
  on LOOK DRAWER: "A small drawer in the table."
  on OPEN DRAWER if DRAWER_OPEN: "It is open already."
    else: "The drawer sticks, then opens. An iron key lies inside." then enable DRAWER_OPEN, drop KEY
  item OIL "a can of lamp oil" "A dented can, sloshing with oil." take "You take the can of oil." drop "You put the can down."

room TOWER "Inside the lighthouse a spiral stair climbs up into the dark. The door is south."
  exit SOUTH to SHORE: "You step out onto the shore.", UP to GALLERY: "You climb the stair, round and round."

room GALLERY "The lamp gallery. {if LAMP_FILLED}The great lamp is full of oil, its wick waiting.{else}A great lamp sits dry and cold behind its lens.{end} The stair goes down."
  exit DOWN to TOWER: "You climb back down."
  on LOOK LAMP: "{if LAMP_FILLED}The lamp is full and ready to light.{else}The lamp is dry. It wants oil.{end}"
  on FILL LAMP if has OIL: "You pour the oil into the lamp." then enable LAMP_FILLED, destroy OIL
    else: "You have nothing to fill it with."
  on LIGHT LAMP if LAMP_FILLED: "You strike a match and touch it to the wick." then go BEACON
    else: "It will not burn dry."

room BEACON "The lamp flares, and its beam sweeps out across the dark water. Far off, a ship turns safely for the harbour. The end."
