// kits/widgets: the UI widget toolkit's labels, sprites and buttons. It may use engine/core.
//
// Registers the widget toolkit's classes.
#include "engine/core/registry.hpp"
#include "kits/register.hpp"
#include "kits/widgets/widgets.hpp"

namespace kits {

void register_widgets(engine::Registry& r) {
    r.add<UILabel>("UILabel").field("text", &UILabel::text);
    r.add<UISprite>("UISprite")
        .field("sprite", &UISprite::sprite)
        .field_with(
            "fillAmount", "float",
            [](UISprite& s, const nlohmann::json& j, engine::FieldContext& ctx) {
                s.set_fill_amount(engine::FieldTraits<float>::from_json(j, ctx));
            },
            [](const UISprite& from, UISprite& to, const engine::CopyMap&) {
                to.set_fill_amount(from.fill_amount());
            });
    r.add<UIButton>("UIButton").field("onClick", &UIButton::onClick);
}

} // namespace kits
