#pragma once
// RichManMono: the tap target on the rich man's figure. A tap plays the click and opens the
// spot-unlock offer; it is not held back by open windows or a stopped board.
#include "engine/scene/component.h"

namespace kerbside {

class RichManView;

class RichManMono : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    // What a tap on the figure does.
    void OnTap();

    RichManView* richManView = nullptr;

private:
    int listenerId = 0;
};

// Registers the "RichManMono" template block.
void RegisterRichManMonoFactory();

}  // namespace kerbside
