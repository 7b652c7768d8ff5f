#pragma once
// Everything of the interface widgets, for game code.
#include "engine/ui/Canvas.h"
#include "engine/ui/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
