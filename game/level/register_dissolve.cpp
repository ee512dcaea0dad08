// Registers the dissolve family: one class under each member's name, with the member's fields in
// its own order and its own start handlers.
#include <sstream>
#include <string>

#include "engine/core/registry.hpp"
#include "game/level/dissolve.hpp"
#include "game/register.hpp"

namespace game {

namespace {

// Finds the member that answers to name and registers it on c. There is one table per member type
// because a pointer to a bool member and a pointer to a float member are different C++ types. An
// unknown name throws, so a misspelt row stops registration.
void add_field(engine::ClassBuilder<Dissolve>& c, const std::string& name) {
    // "start" is the request flag under the name some members give it.
    static const std::pair<const char*, bool Dissolve::*> flags[] = {
        {"dissolve", &Dissolve::dissolve},   {"starts", &Dissolve::starts},
        {"start", &Dissolve::starts},        {"triggerEnter", &Dissolve::triggerEnter},
        {"mouseOver", &Dissolve::mouseOver},
    };
    static const std::pair<const char*, float Dissolve::*> numbers[] = {
        {"dissolveSpeed", &Dissolve::dissolveSpeed},
        {"LifeTime", &Dissolve::LifeTime},
        {"RespawnTime", &Dissolve::RespawnTime},
        {"sliceAmount", &Dissolve::sliceAmount},
    };
    static const std::pair<const char*, engine::ObjectRef Dissolve::*> objects[] = {
        {"zvuk", &Dissolve::zvuk},
        {"zvuk1", &Dissolve::zvuk1},
        {"ObjectMonstr", &Dissolve::ObjectMonstr},
        {"Effect02", &Dissolve::Effect02},
        {"Dorika", &Dissolve::Dorika},
    };
    static const std::pair<const char*, engine::AssetRef<engine::AudioClip> Dissolve::*> clips[] = {
        {"flashLightClip", &Dissolve::flashLightClip},
        {"flashLightClipp", &Dissolve::flashLightClipp},
    };
    static const std::pair<const char*, engine::Ref<engine::AudioSource> Dissolve::*> sources[] = {
        {"source", &Dissolve::source},
        {"sourcee", &Dissolve::sourcee},
    };
    // A generic lambda, since each table has its own element type. It searches and registers in
    // one go: true means the field is already on c.
    const auto take = [&](const auto& table) {
        for (const auto& [field, member] : table) {
            // Compares the whole text, so "flashLightClipp" passes over "flashLightClip" and takes
            // the entry after it.
            if (name == field) {
                c.field(name, member);
                return true;
            }
        }
        return false;
    };
    if (name == "dissolveShader") {
        c.field(name, &Dissolve::dissolveShader);
    } else if (name == "dissolvePattern") {
        c.field(name, &Dissolve::dissolvePattern);
    } else if (name == "dissolveEmissionColor") {
        c.field(name, &Dissolve::dissolveEmissionColor);
    } else if (!take(flags) && !take(numbers) && !take(objects) && !take(clips) && !take(sources)) {
        // The && chain stops at the first take that returns true, so this is reached only when all
        // five searches have failed.
        throw engine::EngineError("dissolve family: no field '" + name + "'");
    }
}

} // namespace

void register_dissolve(engine::Registry& r) {
    for (const DissolveRow& row : k_dissolve_rows) {
        // The factory holds a reference to the table's own element. Binding row by value in the
        // loop would leave it dangling after the first pass.
        auto c = r.add<Dissolve>(std::string(row.name),
                                 [&row] { return std::make_unique<Dissolve>(row); });
        // Whitespace separates the names: "zvuk LifeTime" gives two add_field calls in that order,
        // and an empty list gives none.
        std::istringstream fields{std::string(row.fields)};
        for (std::string field; fields >> field;) {
            add_field(c, field);
        }
        // "Dislov" leads to Dislov_later or Dislov_now depending on the row, never both. Other
        // start values register no handler.
        switch (row.start) {
        case DissolveStart::ss:
            c.handler("SS", &Dissolve::SS).handler("SSS", &Dissolve::SSS);
            break;
        case DissolveStart::dislov_later:
            c.handler("Dislov", &Dissolve::Dislov_later);
            break;
        case DissolveStart::dislov_now:
            c.handler("Dislov", &Dissolve::Dislov_now);
            break;
        default:
            break;
        }
    }
}

} // namespace game
