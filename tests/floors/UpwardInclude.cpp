// The world floor reaching up into the match. This file must not build: the test
// "floors.UpwardIncludeDoesNotBuild" compiles it as part of the world and expects the
// match's header to be out of reach.
#include "match/GamePlay.h"
