#pragma once
// The home screen's first frame shows the stored progress: the home panel reads it 0.5 s after
// it is enabled, and until then a strip of 1 to 7 under the first city would tell a player on
// a late day that their progress was lost. Sits on the home panel's object.
#include "engine/core/Runtime.h"

namespace Ui_Systems {

class ShowStoredProgressAtOnce : public engine::Component {
public:
    void Start() override;
};

}  // namespace Ui_Systems
