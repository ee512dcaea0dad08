// The curve over a link and the creature's crossing of it.
#include "game/creatures/link_movers.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/math.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {

namespace {

constexpr glm::vec3 k_up{0.0f, 1.0f, 0.0f};

// How much of the creature's standing point is kept at crossing fraction r: all of it at first,
// none once `blend` of the crossing is behind it.
float blend_weight(const float r, const float blend) {
    if (r <= 0.0f) {
        return 1.0f;
    }
    return std::clamp(std::clamp(blend - r, 0.0f, 1.0f) / r, 0.0f, 1.0f);
}

} // namespace

// ---------------------------------------------------------------- OffMeshLinkPath

engine::Curve OffMeshLinkPath::default_height() {
    return engine::Curve(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 2.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

engine::OffMeshLink* OffMeshLinkPath::Link() {
    if (!link) {
        link = game_object().get_component<engine::OffMeshLink>();
    }
    return link.get();
}

std::optional<glm::vec3> OffMeshLinkPath::Evaluate(const float amount) {
    const engine::OffMeshLink* l = Link();
    if (!l || !l->start_transform() || !l->end_transform()) {
        return std::nullopt;
    }
    const glm::vec3 s = l->start_transform()->transform().position();
    const glm::vec3 e = l->end_transform()->transform().position();
    const glm::vec3 d = s - e;
    // Upwards across the link in its vertical plane; a vertical or zero-length link has no such
    // direction, and is climbed along its line without a hump.
    const glm::vec3 across = glm::cross(d, glm::cross(k_up, d));
    const float length = glm::length(across);
    const glm::vec3 n = length > 1e-6f ? across / length : glm::vec3(0.0f);
    return glm::mix(s, e, amount) + n * heightOverTraverce.evaluate(amount);
}

// ---------------------------------------------------------------- OffMeshLinkController

void OffMeshLinkController::start() {
    agent = game_object().get_component<engine::NavMeshAgent>();
}

bool OffMeshLinkController::is_crossing() const {
    return linkTraverseCoroutine.is_set() && is_running(linkTraverseCoroutine);
}

void OffMeshLinkController::give_agent_back() {
    if (agent_taken_) {
        agent_taken_ = false;
        if (engine::NavMeshAgent* a = agent.get()) {
            a->set_enabled(true);
        }
    }
}

void OffMeshLinkController::update() {
    if (linkTraverseCoroutine.is_set()) {
        if (is_running(linkTraverseCoroutine)) {
            return;
        }
        // Its routine died with the creature switched off: the agent still stands on its link.
        give_agent_back();
        linkTraverseCoroutine = {};
    }
    engine::NavMeshAgent* a = agent.get();
    if (!a || !a->is_on_off_mesh_link()) {
        return;
    }
    linkTraverseCoroutine = start_routine(TraverceLink());
}

void OffMeshLinkController::on_destroy() {
    give_agent_back();
}

engine::Routine OffMeshLinkController::TraverceLink() {
    // 1.
    onBeforeLinkUsage.invoke(world());
    engine::NavMeshAgent* a = agent.get();
    const engine::OffMeshLinkData data =
        a ? a->current_off_mesh_link_data() : engine::OffMeshLinkData{};
    if (!data.valid) {
        linkTraverseCoroutine = {};
        co_return;
    }
    // 2. Held by handle: the link may go while the creature is on it.
    engine::Ref<OffMeshLinkPath> path;
    if (const engine::OffMeshLink* l = data.link.get()) {
        path = l->game_object().get_component<OffMeshLinkPath>();
    }

    // 3.
    a->set_enabled(false);
    agent_taken_ = true;
    co_await engine::wait(beforeLinkUsageDelay);

    // 4. Forward when the creature stands at the link's own start; a link without its object
    // is crossed from the end the agent stands at.
    onLinkUsage.invoke(world());
    glm::vec3 start = data.start_pos;
    glm::vec3 end = data.end_pos;
    if (const engine::OffMeshLink* l = data.link.get();
        l && l->start_transform() && l->end_transform()) {
        start = l->start_transform()->transform().position();
        end = l->end_transform()->transform().position();
    }
    const glm::vec3 here = transform().position();
    const bool forward = glm::distance(here, start) < glm::distance(here, end);
    const glm::quat from = transform().rotation();
    glm::vec3 direction = data.end_pos - here;
    direction.y = 0.0f;
    const glm::quat towards =
        glm::length(direction) > 1e-6f ? engine::look_rotation(direction) : from;

    // 5.
    if (alignRatio > 0.0f) {
        for (float l = 0.0f; l <= 1.0f;) {
            transform().set_rotation(engine::slerp_clamped(from, towards, l));
            l += time().delta_time() * alignRatio;
            co_await engine::next_frame();
        }
    } else {
        log().errorf("{}/OffMeshLinkController: alignRatio is {}, not above 0; the creature "
                     "turns at once",
                     game_object().path(), alignRatio);
        transform().set_rotation(towards);
    }

    // 6 and 7.
    const glm::vec3 standing = transform().position();
    for (float r = 0.0f; r <= 1.0f;) {
        OffMeshLinkPath* p = path.get();
        const float m = forward ? r : 1.0f - r;
        const std::optional<glm::vec3> on_curve = p ? p->Evaluate(m) : std::nullopt;
        if (!on_curve) {
            break;
        }
        transform().set_position(
            glm::mix(*on_curve, standing, blend_weight(r, lerpToLinkDuration)));
        const float rate = offMeshLinkTraverceSpeed * traverceSpeedOverRatio.evaluate(m);
        if (!(rate > 0.0f)) {
            log().errorf("{}/OffMeshLinkController: the crossing speed (offMeshLinkTraverceSpeed "
                         "times traverceSpeedOverRatio) is {} at {}, not above 0; the creature "
                         "is put at the far side",
                         game_object().path(), rate, m);
            break;
        }
        r += rate * time().delta_time();
        co_await engine::next_frame();
    }

    // 8.
    give_agent_back();
    onEndOfLinkUsage.invoke(world());
    co_await engine::next_frame();

    // 9.
    if (engine::NavMeshAgent* crossed = agent.get()) {
        crossed->complete_off_mesh_link();
    }
    linkTraverseCoroutine = {};
}

} // namespace game
