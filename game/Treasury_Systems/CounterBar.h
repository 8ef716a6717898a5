#pragma once
// What the coin and gem bars share: showing a number and flashing on each change.
#include <string>

#include "engine/core/Runtime.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Treasury_Systems {

class CounterBar : public engine::Component {
public:
    // The image whose alpha flashes on each change; may be empty.
    engine::Ref<engine::Image> flashImage{"flashImage"};
    int currentDisplayedAmount = -1;

    void OnEnable() override { currentDisplayedAmount = -1; }
    void OnDisable() override;
    void SyncVisuals(int amount);

    // The last number written, as text.
    const std::string& shownText() const { return shownText_; }

protected:
    // The bar's own text field.
    virtual engine::Text* NumberText() const = 0;

private:
    std::string shownText_;
};

}  // namespace Treasury_Systems
