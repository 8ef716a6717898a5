#pragma once
// Text typing tweens: reveal a text character by character, or erase one, on any class with
// `text()` and `SetText(std::string)` (interface and world texts).
//
//   Tweens::TypeText(*label, "CITY IS DEFENDED", 1.0f);   // from the label's current text
//
// With rich text on, colour tags are never split or counted: every tag of both texts stays in
// place, so a half-typed "<color=red>ab</color>" reads "<color=red>a</color>". Characters are
// whole UTF-8 code points. Linear by default; the target is the text's component.
#include <string>
#include <string_view>

#include "engine/tween/Tween.h"

namespace engine {

// The text shown at `progress` (0..1) of a tween from `from` to `to`: the first k characters of
// `to` followed by the characters of `from` from position k on, k = progress x the longer count.
std::string TypedText(std::string_view from, std::string_view to, float progress, bool richText = true);
// Visible characters of `text` (tags not counted with rich text on).
int VisibleCharacterCount(std::string_view text, bool richText = true);

template <class T>
concept TextTarget = requires(T& t, std::string s) {
    { t.text() } -> std::convertible_to<std::string>;
    t.SetText(s);
};

namespace Tweens {

template <TextTarget T>
Tween TypeText(T& target, std::string end, float duration, bool richText = true) {
    T* p = &target;
    std::string start = target.text();
    Tween tween = To([] { return 0.0f; },
                     [p, start = std::move(start), end = std::move(end), richText](float k) {
                         p->SetText(TypedText(start, end, k, richText));
                     },
                     1.0f, duration)
                      .SetEase(Ease::Linear);
    return detail::BindTarget(tween, p);
}

}  // namespace Tweens

}  // namespace engine
