/*
 * Holds the one shared screen layout and the graphics of the layer that draws on the pages. Until
 * a layer attaches its own graphics, KeptGraphics hands out an object whose calls do nothing and
 * whose PictureShown is true.
 */
#include "platform/screen_layout.h"

namespace tonark {
namespace {

ScreenLayout layout;

// No layer keeps graphics on the pages.
class NoGraphics final : public ScreenGraphics {
 public:
  void Ready() override {}
  bool PictureShown() override { return true; }
  void RestorePagesAndPen() override {}
  void RestoreClip() override {}
};

NoGraphics none;
ScreenGraphics* attached = nullptr;

}  // namespace

ScreenLayout& Layout() { return layout; }
void ResetScreenLayout() { layout = ScreenLayout{}; }

ScreenGraphics& KeptGraphics() { return attached != nullptr ? *attached : none; }
// Passing nullptr detaches, which sends KeptGraphics back to the do-nothing object.
void AttachScreenGraphics(ScreenGraphics* graphics) { attached = graphics; }

}  // namespace tonark
