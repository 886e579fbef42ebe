# Read by ctest after the discovered tests of tinkerfell_tests. The suites listed here open
# a window or load pictures onto the graphics card, so they need the shared X display and run
# one at a time; they are labelled "window". Every other suite is a "unit" test and runs
# without a display, as many at a time as ctest is given (scripts/test: one per core).
set(TF_WINDOW_SUITES
    AnimatedEntitySheet AnimationFiles ApplicationWindow ArenaSignTest Backdrop BotLeague BotMenuTest
    CollisionMap CombatTest ContentImage ContentManagerFiles ControlTest CountdownTest
    DefinitionTest GamepadMenuTest
    GamePlayTest GuiText JoinCardLayout HealthBarFile HealthBarLabel HealthBarTest LevelFiles MenuTest Overlay PlayStateTest
    PhoneMenuTest PhoneMenuWithoutPage PlayerMarkDrawing PowerUpTest QrGridDrawing ReplayPlayback
    ShippedContent
    SimpleAnimation Soak SpawnerTest SpriteAnimationDrawing SpriteAnimationFrameMask SpriteAnimationSheet
    SpriteBatch
    StateManagerWindow XDisplayThreads)

list(JOIN TF_WINDOW_SUITES "|" window_suites)
foreach(test IN LISTS tinkerfell_tests_TESTS)
    # Parameterised tests carry their instantiation's name in front: Name/Suite.Case/0.
    if(test MATCHES "^([A-Za-z0-9_]+/)?(${window_suites})\\.")
        set_tests_properties("${test}" PROPERTIES LABELS "window")
    else()
        set_tests_properties("${test}" PROPERTIES LABELS "unit")
    endif()
endforeach()
