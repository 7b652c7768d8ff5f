/*
 * Registers the canvas, layout, graphic and control types with the scene loader's class table,
 * each under the exact string that a scene file has to use for it.
 */
#include "engine/ui/UiClasses.h"

#include "engine/core/SceneClasses.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

void AddUiClasses(SceneClasses& classes) {
  classes.Add<Canvas>("Canvas");
  classes.Add<CanvasGroup>("CanvasGroup");
  classes.Add<RectTransform>("RectTransform");
  classes.Add<Text>("Text");
  classes.Add<Image>("Image");
  classes.Add<Button>("Button");
  classes.Add<Toggle>("Toggle");
  classes.Add<ToggleGroup>("ToggleGroup");
  classes.Add<Slider>("Slider");
}

}  // namespace engine
