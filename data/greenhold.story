# Greenhold: save your plants by opening the dam's floodgates. This source
# compiles to the six tables beside it (greenhold-compile); a test keeps them
# in step. See docs/story-language.md.
word QUIT Q EXIT, NORTH N, SOUTH S, EAST E, WEST W, UP U, DOWN D, LOOK L, INVENTORY I INV, HELP H
word TAKE PICKUP GET, DROP, TOUCH FEEL, FOOTLOCKER LOCKER CHEST, SLEEP REST, BREAK DESTROY, BED, OPEN
word CLOSE, HAMMER CLAWHAMMER MALLET, PLANTER, TANK, USE, BARREL CASK, BARRELS CASKS, POUR DUMP
word PLANTS FLOWERS VEGETABLES, ROBOT ROBOTS DRONE DRONES, DAM, DOOR, PRYBAR CROWBAR, PULL YANK
word PUSH SHOVE PRESS, LADDER RUNGS, REBAR, TREES TREE, ATTACK HIT SMACK PUNCH WHACK, TALK SPEAK
word WALKTHROUGH GUIDE, CABIN COTTAGE HOUSE, RESERVOIR, SHELVES SHELF BOOKSHELF BOOKSHELVES, ANVIL
word DRINK, WATER, GLOVES GLOVE, CLIFF VALLEY, LIGHTS LIGHT LIGHTING, CABINET CABINETS, DESK DESKS
word BOOK MANUAL, KEY KEYRING, READ, THROW TOSS CHUCK HURL, INSERT PUT, TURN TWIST, BUTTON, KNOB
word LEVER, HOOK SNAG GRAP CATCH, WIRES WIRE CABLE CABLES, CLIMB

flag FOOTLOCKER_OPEN, TAKEN_HAMMER, PLANTS_SAVED, OPENED_DOOR, CABIN_ROBOT_DESTROYED, ASKED_FOR_WALKTHROUGH
flag SEARCHED_SHELVES, FOUND_CLIFF, OFFICE_ROBOT_DESTROYED, CABINET_OPENED, READ_BOOK, BREAK_ROOM_ROBOT_DESTROYED
flag KEY_TAKEN, CONTROL_ROOM_ROBOT_DESTROYED, KEY_INSERTED, GAME_COMPLETE

item HAMMER "a hammer" "A well-worn claw hammer. It's on the small side." drop
item FULL_BARREL "a barrel of water" "A barrel filled with rainwater. It's pretty heavy." at WEST_YARD
item EMPTY_BARREL "a barrel" "A barrel, filled with nothing. It's pretty light now."
item GLOVES "a pair of gloves" "A pair of thick, knobbly gloves." take "You pick up the gloves and put them on." drop "You remove and drop the gloves."
item REBAR "a piece of rebar" "A thin steel rod." at DAM take drop
item PRYBAR "a prybar" "A thin steel rod, bent into a hook shape." take drop
item BOOK "a manual about dam operation" "I don't think these fields are used anywhere." take drop
item KEY "a short key" "I don't think these fields are used anywhere."

# Anywhere: what no room answers itself.
on QUIT: "Bye!" then quit
on LOOK: look
on HELP: "Welcome to Greenhold! You explore the world by typing commands. LOOK describes the room you are in, and LOOK <item> describes an item. TAKE <item> picks an item up, and DROP <item> puts it down again. N, S, E and W move you north, south, east and west, and I shows your inventory, everything you are carrying. The parser is quite simple, so a one- or two-word phrase is always enough. To quit, type Q, QUIT or EXIT. And if you ever find yourself really stuck, type WALKTHROUGH and help will be on its way."
on INVENTORY: inventory
refuse NORTH, SOUTH, EAST, WEST, UP, DOWN: "You can't go {command} from here."
refuse SLEEP: "You're not especially tired", BREAK: "That doesn't seem like a good idea"
on WALKTHROUGH if ASKED_FOR_WALKTHROUGH: "OPEN LOCKER, TAKE HAMMER, WEST, TAKE BARREL, EAST, EAST, POUR BARREL, DROP BARREL, NORTH, WEST, WEST, SOUTH, ATTACK ROBOT, WEST, LOOK SHELF, TAKE GLOVES, EAST, NORTH, EAST, NORTH, UP, TAKE REBAR, DOWN, SOUTH, WEST, SOUTH, WEST, USE ANVIL, EAST, NORTH, EAST, EAST, NORTH, USE PRYBAR, NORTH, EAST, THROW PRYBAR, TAKE PRYBAR, OPEN CABINET, READ BOOK, WEST, WEST, HIT ROBOT, TAKE KEY, EAST, NORTH, HOOK WIRES, INSERT KEY, PUSH BUTTON"
  else: "I'll admit it, some of these puzzles are pretty hard. If you really want the full solution, ask once more: type WALKTHROUGH again." then enable ASKED_FOR_WALKTHROUGH
on TAKE HAMMER
  if in HUT and FOOTLOCKER_OPEN and TAKEN_HAMMER: "You've already taken it."
  else if here HAMMER: "You pick up the hammer." then take HAMMER
  else if in HUT and FOOTLOCKER_OPEN: "You pick up the hammer." then take HAMMER, enable TAKEN_HAMMER
on DROP BARREL if has EMPTY_BARREL: "You drop the barrel." then drop EMPTY_BARREL
  else if has FULL_BARREL: "You drop the barrel." then drop FULL_BARREL
on LOOK RESERVOIR if in SE_RESERVOIR or in NE_RESERVOIR or in SW_RESERVOIR or in NW_RESERVOIR: "The reservoir is a huge, dusty pit with a layer of mud at the bottom. There isn't a drop of water in it."
on LOOK DAM if in SE_RESERVOIR or in SW_RESERVOIR: "A huge concrete dam. High up in it are two floodgates, both closed, and down at ground level there's a door."
  else if in NE_RESERVOIR or in NW_RESERVOIR: "The dam towers overhead, its concrete pitted and cracked."
on LOOK ROBOTS if in SE_RESERVOIR or in SW_RESERVOIR: "The robots are too far off to make out. You do know their lasers punish anyone who comes close."
  else if in NE_RESERVOIR or in NW_RESERVOIR: "The robots are above the dam, and from this angle you can't see them."
  else if in DAM: "Up close, the robots come in many designs: roundish bodies of every size, spiky antennae and glowing red eyes. Their lasers look painful."
  else: "There aren't any robots to look at here."
on TAKE ROBOT if in OUT_CABIN and CABIN_ROBOT_DESTROYED or in OFFICE and OFFICE_ROBOT_DESTROYED or in BREAK_ROOM and BREAK_ROOM_ROBOT_DESTROYED: "There's no need. Robots never carry anything useful."
  else if in OUT_CABIN or in OFFICE or in BREAK_ROOM: "It's not going to let you do that."
on USE PRYBAR if in OFFICE or in BREAK_ROOM: "How do you plan to use it?"
on USE ANVIL
  if has PRYBAR: "You have already created the prybar."
  else if has HAMMER and has REBAR: "You lay the rebar on the anvil and hammer one end into a hook. It makes a crude prybar, but a prybar all the same." then destroy REBAR, take PRYBAR
  else: "{if has REBAR}You could reshape the rebar on the anvil, if only you had a hammer.{else if has HAMMER}You've got a hammer and an anvil, but nothing to shape.{else}You don't have anything to use on the anvil.{end}"
refuse TAKE ANVIL: "It's enormous and made of iron, there's no way to pick it up."
on THROW PRYBAR if has PRYBAR: "Okay! You gleefully toss the prybar." then drop PRYBAR
  else: "What prybar?"
on LOOK BOOK if here BOOK or has BOOK: "It's a beginner's manual on dam operation. It looks well worth reading."
on READ BOOK if here BOOK or has BOOK: "The manual explains how to open the floodgates: get to the control panel, use the key on it, then press the right button." then enable READ_BOOK
on LOOK KEY if has KEY: "It's a short key on a keyring."
  else if in BREAK_ROOM: "It's a short key on a keyring. {if BREAK_ROOM_ROBOT_DESTROYED}You can go grab it if you want.{else}It's too far away to grab from here.{end}"
on DROP KEY if has KEY: "It's pretty small, you should hold onto it unless you need it."
on INSERT KEY: "{if has KEY}Where do you want to insert it?{else}What key?{end}"
on USE KEY: "{if has KEY}Where do you want to use it?{else}What key?{end}"
on TURN KEY
  if has KEY: "You turn the key over in your hands. You could try USE KEY or INSERT KEY, once you find a keyhole."
  else if in CONTROL_ROOM and KEY_INSERTED: "It's not that kind of key, you don't need to turn it."
on TURN: "You've got nothing to turn."
on PULL LEVER: "Wrong leverrrrrrrrrrrrrr!"

room HUT "You are in a dingy little hut, lit only by the daylight that struggles through a dirty window. A small but comfortable bed stands against one wall, with a beat-up footlocker at its foot. There are doors in the east and west walls."
  exit EAST to EAST_YARD: "You walk into your east yard.", WEST to WEST_YARD: "You walk into your west yard."
  on LOOK BED: "The bed is a little cramped, but a heap of blankets makes it comfortable enough.", SLEEP: "The bed's comfortable, but you're not especially tired"
  on LOOK FOOTLOCKER: "The footlocker is made of cheap plastic. It's {if FOOTLOCKER_OPEN and TAKEN_HAMMER}open, but empty.{else if FOOTLOCKER_OPEN}open, and a hammer lies inside.{else}closed but not locked.{end}"
  on OPEN FOOTLOCKER if FOOTLOCKER_OPEN: "The footlocker is already open."
    else: "You swing the footlocker open. {if TAKEN_HAMMER}It's empty.{else}Inside it is a well-worn claw hammer{end}" then enable FOOTLOCKER_OPEN
  on CLOSE FOOTLOCKER if FOOTLOCKER_OPEN: "You close the footlocker." then disable FOOTLOCKER_OPEN
    else: "It's already closed."

room EAST_YARD "This is the east side of your yard, walled in by high sheets of scrap metal. Among the discarded odds and ends sits a wide planter of {if PLANTS_SAVED}vegetables and flowers, and they look a little healthier now.{else}scrawny vegetables and wilting flowers.{end} Your hut is to the west, and there are gates to the north and to the south."
  exit WEST to HUT: "You enter your hut.", NORTH to SE_RESERVOIR if PLANTS_SAVED: "You open the north gate and head through it.", SOUTH to CLIFF if PLANTS_SAVED: "You open the south gate and head through it."
  on NORTH, SOUTH: "Your plants look terribly unhealthy. You really ought to help them before you go anywhere."
  on LOOK PLANTER: "{if PLANTS_SAVED}The same wide planter, but its plants are green and healthy again.{else}A wide planter full of brown, scraggly plants. Beside it stands a water tank, hooked up to an irrigation system.{end}"
  on LOOK TANK: "{if PLANTS_SAVED}The tank now holds enough water to keep your plants going for a few months.{else}This tank supplies the water to your plants. It's completely empty.{end}"
  on TAKE TANK: "The tank is fixed to the irrigation pipes. Taking it would only break them."
  on TAKE PLANTER: "The planter is enormous, you couldn't move it even if you wanted to."
  on USE BARREL, POUR BARREL if has FULL_BARREL: "You pour the barrel of water into the tank. With any luck, your plants will soon recover." then enable PLANTS_SAVED, destroy FULL_BARREL, take EMPTY_BARREL
  on USE BARREL: "What barrel?"

room WEST_YARD "This is the west side of your yard, shut in by a high wall of scrap metal. Your hut is to the east. Large barrels stand under the edge of its roof, set out to catch the rain."
  exit EAST to HUT: "You enter your hut."
  on LOOK BARREL: "Rain barrels stand under the edge of the roof. {if here FULL_BARREL}One of them is full of water.{else}They're all empty.{end}"
  on TAKE BARREL if here FULL_BARREL: "The full barrel is heavy, but you take it with you." then take FULL_BARREL
    else: "There's no reason to take the empty barrels"

room SE_RESERVOIR "You stand at the south-east corner of a huge reservoir, empty but for its floor of mud. To the north rises the dam, its floodgates shut, with robots swarming above it. Paths lead north to the dam and west around the reservoir, and the compound lies to the south."
  exit SOUTH to EAST_YARD: "You open the gate and reenter your yard.", NORTH to NE_RESERVOIR: "You head up the path towards the dam.", WEST to SW_RESERVOIR: "You head down the path and around the reservoir."

room NE_RESERVOIR "You are at the foot of the dam. Set into its wall to the north is a sturdy metal door, dented where someone once forced it. {if OPENED_DOOR}It now stands open a few inches, just enough to squeeze through. {end}A path leads back to the south."
  exit SOUTH to SE_RESERVOIR: "You head back down the path.", NORTH to DAM_INSIDE if OPENED_DOOR: "You make your way inside the dam."
    else: "A sturdy metal door blocks your path."
  on WEST: "There's no reason to climb down into the reservoir, and there'd be no way to climb back out."
  on LOOK DOOR: "{if OPENED_DOOR}The door is very sturdy and made of metal, but it's open now.{else}A sturdy metal door, stuck fast. One edge is bent, as if someone pried it open once before.{end}"
  on OPEN DOOR if OPENED_DOOR: "The door is already open."
    else if has PRYBAR: "You wedge the prybar into the gap and lever the door open a few inches, just enough to squeeze through." then enable OPENED_DOOR
    else: "{if has REBAR}The rebar is the wrong shape to get any leverage on the door. Maybe you could reshape it somehow.{else if has GLOVES}The gloves protect your fingers, but the door still doesn't budge.{else}The door doesn't budge, and its sharp edge hurts your fingers.{end}"
  on PULL DOOR: "{if OPENED_DOOR}The door is already open.{else if has GLOVES}The gloves protect your fingers, but the door still doesn't budge.{else}The door doesn't budge, and its sharp edge hurts your fingers.{end}"
  on PUSH DOOR: "Good thought, but no, the door does not open inwards."
  on USE REBAR if has REBAR: "The rebar is the wrong shape to get any leverage on the door. Maybe you could reshape it somehow."
  on USE PRYBAR if has PRYBAR: "You wedge the prybar into the gap and lever the door open a few inches, just enough to squeeze through." then enable OPENED_DOOR
    else: "{if has REBAR}The rebar is the wrong shape to get any leverage on the door. Maybe you could reshape it somehow.{else}You don't have anything you can use as a prybar.{end}"

room SW_RESERVOIR "You are at the south-west corner of the reservoir. Paths lead north towards the dam and east around the reservoir, and a trail heads west into the woods."
  exit NORTH to NW_RESERVOIR: "You head up the path towards the dam.", WEST to TRAIL: "You walk on the train into the woods.", EAST to SE_RESERVOIR: "You head down the path and around the reservoir."

room NW_RESERVOIR "You are at the foot of the dam. Rungs have been carved into the concrete here, worn and eroded by the years, and they lead up the wall. A path leads back to the south."
  on UP, CLIMB if has EMPTY_BARREL or has FULL_BARREL: "You can't make the climb while carrying a barrel around."
    else if has GLOVES: "Cautiously, you use the rungs to climb to the top of the dam." then go DAM
    else: "The rungs are too slippery to climb. Something to grip them with would help."
  on EAST: "There's no reason to climb down into the reservoir, and there'd be no way to climb back out."
  exit SOUTH to SW_RESERVOIR: "You head back down the path."
  on LOOK LADDER: "The rungs are carved right into the concrete, and they're worn completely smooth."

room DAM "You are on top of the dam. It holds back a great lake of bright blue water, and security robots swarm in the air above it. This is no place to linger. The ladder leads back down."
  exit DOWN, CLIMB to NW_RESERVOIR if has GLOVES: "You carefully navigate the ladder and climb down to the ground."
    else: "You're not climbing back down those rungs without your gloves on."
  on NORTH: "The water is that way, but the robots would zap you long before you got there.", SOUTH: "There's nothing to the south but a long drop and a lot of open air. Going DOWN the ladder would be wiser."
  on LOOK WATER: "The water is beautiful, clear and deep blue. It's a pity the robots guard it so closely.", DRINK WATER: "The water is well out of your reach from up here.", TAKE WATER: "You can't reach the water, and you'd have nothing to carry it in anyway."

room TRAIL "You are in dense woods, where not a single tree has a leaf left on it. The trail winds off to the east and to the south."
  exit EAST to SW_RESERVOIR: "You emerge from the woods at the southwest corner of the reservoir.", SOUTH to OUT_CABIN: "You head down the trail, further into the woods"
  on LOOK TREES: "The trees are alive, but not one of them has a leaf. The woods are very still."

room OUT_CABIN "You stand before a ruined cabin, just west of the path. {if CABIN_ROBOT_DESTROYED}Nothing keeps watch over it any more.{else}A tiny security robot hovers in front of it, keeping watch.{end} The path goes on to the north and to the east."
  exit NORTH to TRAIL: "You head up the trail, into the woods.", EAST to CLIFF: "You head down the trail, emerging from the woods onto a clifftop." then enable FOUND_CLIFF, WEST to IN_CABIN if CABIN_ROBOT_DESTROYED: "You cautiously enter the cabin"
    else: "You can't approach the cabin, a security robot is guarding it."
  on ATTACK ROBOT if CABIN_ROBOT_DESTROYED: "The robot is already destroyed"
    else if has HAMMER: "You swing the hammer and knock the robot out of the air. It stings you with a laser blast from the ground, but a few more blows finish it off." then enable CABIN_ROBOT_DESTROYED
    else: "With what, your {if has GLOVES}gloved{else}bare{end} hands? The robot's made of metal."
  on LOOK ROBOT: "{if CABIN_ROBOT_DESTROYED}The robot's dented, punctured shell lies dead on the ground.{else}A small, spiky metal ball with three red eyes. With some kind of weapon, you might be able to destroy it.{end}"
  on LOOK CABIN: "The cabin has lost parts of its roof, but it still looks habitable."

room IN_CABIN "You are inside the ruined cabin. It must have been cosy once. An anvil stands in the corner, surrounded by shelves, and the way out is to the east."
  exit EAST to OUT_CABIN: "You step out the door and back onto the trail."
  on LOOK ANVIL: "This anvil has been used a lot, it's all full of dents."
  on LOOK SHELVES if SEARCHED_SHELVES: "The shelves are full of dusty and broken junk."
    else: "The shelves are full of dusty junk. Tucked in among it, you find a pair of gloves that look nice and grippy." then enable SEARCHED_SHELVES, drop GLOVES

room CLIFF "You stand at the top of a steep cliff, looking out over a sunlit valley. Your compound lies to the north. {if FOUND_CLIFF}To the west, a trail leads through the thick woods to the cabin.{else}Thick woods crowd in to the west.{end}"
  exit NORTH to EAST_YARD: "You open the gate and head back into your yard.", WEST to OUT_CABIN if FOUND_CLIFF: "You reenter the woods, heading towards the cabin."
    else: "The woods to the west are thick and pathless. Go in there and you'd only get lost."
  on SOUTH: "There's no real way to climb safely down the cliff."
  on LOOK CLIFF: "A chalky white cliff drops away to a valley of sparse grass and sickly trees."

room DAM_INSIDE "You are in a small hallway inside the dam, lit only by dim emergency lighting. Doorways lead north, east and west, and the way out is to the south."
  exit SOUTH to NE_RESERVOIR: "You push your way through the broken door, and emerge below the dam.", EAST to OFFICE: "You step east into the office."
  exit WEST to BREAK_ROOM: "You step west into the break room.", NORTH to CONTROL_ROOM: "You step north into the control room."
  on LOOK LIGHTS: "The emergency lights are too dim to show you anything but bare walls and doorways."

room OFFICE "You are in a dim office full of ruined desks, bookshelves and cabinets. {if OFFICE_ROBOT_DESTROYED}It is very quiet in here now.{else}A medium-sized security robot hovers in the middle of the room.{end} The hallway is back to the west."
  exit WEST to DAM_INSIDE: "You step back out into the hallway."
  on LOOK ROBOT: "{if OFFICE_ROBOT_DESTROYED}The robot lies behind a desk, its eye smashed.{else}A medium-sized spiky robot with one large eye in the middle. It looks too hefty to destroy, unless you can hit it in a weak point.{end}"
  on HIT ROBOT: "{if OFFICE_ROBOT_DESTROYED}It's already broken, no need to hit it any more.{else if has PRYBAR}This robot is too well defended. Hitting it would only make it angry.{else}With what, your hands? You won't be able to get close enough to do that.{end}"
  on THROW PRYBAR if has PRYBAR and OFFICE_ROBOT_DESTROYED: "You again toss the prybar. You're getting pretty accurate with it now." then drop PRYBAR
    else if has PRYBAR: "You hurl the prybar. It catches the robot right in its big eye, and the robot crashes to the floor." then drop PRYBAR, enable OFFICE_ROBOT_DESTROYED
  on LOOK DESK, OPEN DESK if OFFICE_ROBOT_DESTROYED: "The desks hold nothing but stationery and dried-up pens."
  on LOOK CABINET, OPEN CABINET if OFFICE_ROBOT_DESTROYED and CABINET_OPENED: "The cabinets are filled with mostly-empty yellow folders."
    else if OFFICE_ROBOT_DESTROYED: "As you open the first cabinet, a book falls out onto the floor. The rest hold nothing but empty folders." then drop BOOK, enable CABINET_OPENED
  on LOOK SHELF if OFFICE_ROBOT_DESTROYED: "The shelves hold nothing but dense technical manuals, none of them much use to you."
  on LOOK DESK, LOOK CABINET, LOOK SHELF: "You can't look at anything with that robot hovering there."
  on OPEN DESK: "You can't get to any desks with that robot hovering there.", OPEN CABINET: "You can't get to any cabinets with that robot hovering there."

room BREAK_ROOM "This is a break room, with tables, chairs and counters. On the far cabinet, a ring with a single key hangs from a hook. {if BREAK_ROOM_ROBOT_DESTROYED}The tables have the room to themselves now.{else}A small security robot hovers above one of the tables.{end} The hallway is back to the east."
  exit EAST to DAM_INSIDE: "You step back out into the hallway."
  on LOOK ROBOT: "{if BREAK_ROOM_ROBOT_DESTROYED}The robot lies motionless under a table, split basically in half.{else}A small spiky robot with a seam running down its middle. A good hit might just do the trick.{end}"
  on HIT ROBOT if BREAK_ROOM_ROBOT_DESTROYED: "It's already broken, no need to hit it any more."
    else if has PRYBAR: "You swing the prybar and smack the robot into a wall. It sparks once and falls to the floor." then enable BREAK_ROOM_ROBOT_DESTROYED
    else: "{if has HAMMER}The hammer doesn't have quite enough reach to hit the robot.{else}With what, your hands? You won't be able to get close enough to do that.{end}"
  on THROW PRYBAR if has PRYBAR: "You throw the prybar at the little robot and miss. Luckily, it lands within reach." then drop PRYBAR
  on TAKE KEY if BREAK_ROOM_ROBOT_DESTROYED: "Okay, you take it." then take KEY, enable KEY_TAKEN
    else: "It's too far away to grab from here."

room CONTROL_ROOM "An enormous console fills this room, covered in knobs, buttons and levers. {if CONTROL_ROOM_ROBOT_DESTROYED}Nothing stands between you and the controls now.{else}A large security robot hovers in front of it.{end} The hallway is back to the south."
  exit SOUTH to DAM_INSIDE: "You step back out into the hallway"
  on LOOK ROBOT: "{if CONTROL_ROOM_ROBOT_DESTROYED}The robot lies motionless next to the console.{else}A large, sturdy spiky robot. A bundle of wires hangs loose from its lower half.{end}"
  on INSERT KEY, USE KEY
    if CONTROL_ROOM_ROBOT_DESTROYED and KEY_INSERTED: "The key's already in."
    else if CONTROL_ROOM_ROBOT_DESTROYED and READ_BOOK and has KEY: "You insert the key into the hole mentioned by the manual." then destroy KEY, enable KEY_INSERTED
    else if CONTROL_ROOM_ROBOT_DESTROYED and has KEY: "You find a keyhole in the console and insert the key." then destroy KEY, enable KEY_INSERTED
    else if CONTROL_ROOM_ROBOT_DESTROYED: "{if READ_BOOK}You see the keyhole{else}There's a keyhole{end} on the console, but you have nothing to put into it."
    else: "{if has KEY}The robot is blocking your way to the console.{else}You don't have a key.{end}"
  on PRESS BUTTON if CONTROL_ROOM_ROBOT_DESTROYED and READ_BOOK and KEY_INSERTED: "You press the button. Deep inside the dam, machinery groans awake, and you hurry outside. High above, the floodgates slowly lower, and water pours out to fill the reservoir. There will be enough for your plants to live on." then enable GAME_COMPLETE, go END_OF_GAME
    else: "{if CONTROL_ROOM_ROBOT_DESTROYED and READ_BOOK}The manual says a key has to be inserted before you press the button.{else if CONTROL_ROOM_ROBOT_DESTROYED}You don't know which button to press.{else}You can't get close enough while that robot's in the way.{end}"
  on TURN KNOB: "{if CONTROL_ROOM_ROBOT_DESTROYED and READ_BOOK}According to the manual, you shouldn't need to turn any knobs.{else if CONTROL_ROOM_ROBOT_DESTROYED}You don't know which knob to turn.{else}You can't get close enough while that robot's in the way.{end}"
  on PULL LEVER: "{if CONTROL_ROOM_ROBOT_DESTROYED and READ_BOOK}According to the manual, you shouldn't need to pull any levers.{else if CONTROL_ROOM_ROBOT_DESTROYED}You don't know which lever to pull.{else}You can't get close enough while that robot's in the way.{end}"
  on HIT ROBOT: "{if CONTROL_ROOM_ROBOT_DESTROYED}There's no reason to hit the robot, it's not a threat any more.{else if has PRYBAR}This robot is pretty big, simply hitting it isn't going to damage it.{else}With what, your hands? You wouldn't make a dent.{end}"
  on THROW PRYBAR if has PRYBAR and CONTROL_ROOM_ROBOT_DESTROYED: "You toss the prybar. It clatters across the room, only just missing the console." then drop PRYBAR
    else if has PRYBAR: "This robot is too big for that, and it has no weak point to aim a throw at."
  on HOOK ROBOT, HOOK WIRES if CONTROL_ROOM_ROBOT_DESTROYED: "You've already destroyed the robot."
    else if has PRYBAR: "You hook the bent end of the prybar into the wires and yank. Sparks fly, and the big robot comes crashing down." then enable CONTROL_ROOM_ROBOT_DESTROYED
    else: "{if has HAMMER}The hammer is too short to snag the wires.{else}Those dangling wires look tempting, but you have nothing to hook them with.{end}"

room END_OF_GAME "Thank you for playing Greenhold! I sincerely hope you enjoyed it!"
