/*
 * Takes a scene's scripts through awake, start and update, and holds their delayed method calls.
 * Before awakeAll() has run, activated() and componentAdded() wake nothing; after it they wake
 * scripts at once. Waking queues a script in pendingStarts_, startPending() marks it started, and
 * runUpdates() passes over scripts not yet started. Delayed calls wait in invokes_ and are
 * measured by the frame and time kept in routines_, so these must be set first. nextWakeTime()
 * combines starts, scripts, routines and invokes into one answer.
 */
#include "engine/scene.hpp"

#include <algorithm>
#include <limits>

#include "engine/app.hpp"
#include "engine/behaviour.hpp"

namespace engine {

Scene::Scene(App& app, std::string name) : app_(app), name_(std::move(name)), routines_(app.log()) {}

Scene::~Scene() {
    // Routine frames go first, never resumed, while the objects they refer to still exist.
    routines_.destroyAll();
    // Both lists hold plain pointers to scripts, so they are emptied before the objects are
    // destroyed.
    invokes_.clear();
    pendingStarts_.clear();
    objects_.clear();
}

GameObject& Scene::create(std::string name, GameObject* parent, std::string tag) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), parent));
    GameObject& o = *objects_.back();
    // The place in objects_ doubles as the creation number by which componentAdded() sorts
    // scripts.
    o.index_ = objects_.size() - 1;
    o.setTag(std::move(tag));
    if (!o.tag().empty()) tagsValid_ = false;
    return o;
}

GameObject* Scene::find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::findAny(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->name() == name) return o.get();
    return nullptr;
}

std::span<GameObject* const> Scene::tagged(std::string_view tag) const {
    // Any number of tag changes costs one rebuild, at the next lookup. The span points into
    // byTag_, so a later rebuild invalidates it.
    if (!tagsValid_) {
        byTag_.rebuild(objects_);
        tagsValid_ = true;
    }
    return byTag_.find(tag);
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (GameObject* o : tagged(tag))
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : tagged(tag))
        if (o->activeInHierarchy()) out.push_back(o);
    return out;
}

void Scene::awake(Behaviour& b) {
    if (b.awoken_) return;
    // Set before the hook runs, so that a hook leading back here does not run twice.
    b.awoken_ = true;
    b.awake();
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        pendingStarts_.push_back(&b);
    }
}

void Scene::awakeAll() {
    // Set before the loop so that scripts added by an awake hook to active objects wake at once;
    // the loop may reach them again, and awake() then returns early.
    awakened_ = true;
    // Index loop: awake hooks may create objects.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        for (size_t k = 0; k < o.components_.size() && o.activeInHierarchy(); ++k)
            if (auto* b = o.components_[k]->behaviour_) awake(*b);
    }
}

void Scene::activated(GameObject& o) {
    if (!awakened_) return;
    // An awake may deactivate the object: the scripts after it then wait for its next activation.
    for (size_t k = 0; k < o.components_.size() && o.activeInHierarchy(); ++k)
        if (auto* b = o.components_[k]->behaviour_) {
            if (!b->awoken_) awake(*b);
            else if (!b->started_ && !b->startQueued_) {
                // Reached by a script that woke earlier but was dropped from the queue by
                // startPending() while its object was inactive.
                b->startQueued_ = true;
                pendingStarts_.push_back(b);
            }
        }
}

void Scene::deactivated(GameObject& o) {
    for (auto& c : o.components_)
        if (auto* b = c->behaviour_) routines_.stopAll(b);
}

void Scene::componentAdded(GameObject& o, Component& c) {
    // Makes every list built by ofType() out of date; each is rebuilt when next asked for.
    ++componentsAdded_;
    auto* b = c.behaviour_;
    if (!b) return;
    // Keep creation order (scripts are nearly always added to the newest object).
    auto insertOrdered = [&](std::vector<Behaviour*>& list) {
        // upper_bound finds the place after all scripts of the same object, which keeps component
        // order. With object indexes 0, 2, 2, 5 in the list, a script of object 2 goes in at place
        // 3.
        auto at = std::upper_bound(list.begin(), list.end(), o.index_,
                                   [](size_t index, Behaviour* x) { return index < x->gameObject().index_; });
        const auto place = static_cast<size_t>(at - list.begin());
        list.insert(at, b);
        return place;
    };
    insertOrdered(scripts_);
    if (b->hasUpdate_) {
        // Placed before the script updating now, it moves that one on: the updates go on after it.
        const size_t place = insertOrdered(updaters_);
        // With updateAt_ at 3 and an insertion at 1, the running script moves to 4 and the loop
        // goes on at 5. Without this the running script would update twice; the inserted one waits
        // for the next pass.
        if (updateAt_ != kNotUpdating && place <= updateAt_) ++updateAt_;
    }
    if (b->hasFrameNeed_) insertOrdered(frameNeeders_);
    if (awakened_ && o.activeInHierarchy()) awake(*b);
}

void Scene::startPending() {
    // The queue is taken over whole, so scripts queued by a start hook wait for the next call
    // rather than growing the vector being walked.
    auto starts = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto* b : starts) {
        b->startQueued_ = false;
        if (b->started_) continue;
        if (!b->gameObject().activeInHierarchy()) continue;  // queued again when activated
        if (!b->enabled) {  // starts once it is enabled
            b->startQueued_ = true;
            pendingStarts_.push_back(b);
            continue;
        }
        b->started_ = true;
        b->start();
    }
}

void Scene::runUpdates() {
    // Index loop: an update may add scripts.
    for (updateAt_ = 0; updateAt_ < updaters_.size(); ++updateAt_) {
        Behaviour* b = updaters_[updateAt_];
        if (b->started_ && b->enabled && b->gameObject().activeInHierarchy()) b->update();
    }
    updateAt_ = kNotUpdating;
}


void Scene::invoke(Behaviour& b, const std::string& method, float delay) {
    if (!b.methods_.count(method)) {
        app_.log().error("Trying to Invoke method: " + b.gameObject().name() + "." + method + " couldn't be called.");
        return;
    }
    // The current frame is kept beside the due time because a delay of 0 is already due:
    // runInvokes() holds the call back until a later frame.
    invokes_.push_back({&b, method, routines_.time() + delay, routines_.frame()});
}

void Scene::cancelInvoke(const Behaviour& b, const std::string* method) {
    // A null method cancels all of the script's invokes.
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.target == &b && (!method || p.method == *method); });
}

bool Scene::isInvoking(const Behaviour& b, const std::string& method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& p) { return p.target == &b && p.method == method; });
}

double Scene::nextWakeTime() const {
    constexpr double kEveryFrame = -std::numeric_limits<double>::infinity();
    // A pending script that is disabled cannot start yet, so it does not force frames to run.
    if (!pendingStarts_.empty())
        for (const auto* b : pendingStarts_)
            if (b->enabled) return kEveryFrame;
    if (!frameNeeders_.empty())
        for (const Behaviour* b : frameNeeders_)
            if (b->enabled && b->needsEveryFrame() && b->gameObject().activeInHierarchy()) return kEveryFrame;
    const double routines = routines_.nextWakeTime();
    if (routines == kEveryFrame || invokes_.empty()) return routines;
    return std::min(routines, nextInvokeTime());
}

double Scene::nextInvokeTime() const {
    double best = std::numeric_limits<double>::infinity();
    for (const auto& p : invokes_) best = std::min(best, p.dueTime);
    return best;
}

void Scene::runInvokes() {
    const uint64_t frame = routines_.frame();
    const double now = routines_.time();
    // One at a time, earliest first: a called method may cancel or add invokes.
    for (;;) {
        // The strict comparison of due times lets the one added first win a tie. A call added by a
        // called method carries the current frame as its startFrame and is not eligible, so a
        // method that invokes itself with no delay cannot keep this loop going.
        auto next = invokes_.end();
        for (auto it = invokes_.begin(); it != invokes_.end(); ++it)
            if (frame > it->startFrame && now + kTimeEpsilon >= it->dueTime && (next == invokes_.end() || it->dueTime < next->dueTime))
                next = it;
        if (next == invokes_.end()) return;
        // Target and name are taken out and the entry erased before the call: the method may
        // change invokes_, which would invalidate the iterator, and isInvoking() no longer counts
        // the call being made.
        Behaviour* target = next->target;
        std::string method = std::move(next->method);
        invokes_.erase(next);
        auto m = target->methods_.find(method);
        if (m != target->methods_.end()) {
            auto call = m->second;  // the method may register itself again
            call();
        }
    }
}

// Reaches scripts on active objects whether or not they are enabled. Indexes are used because a
// hook may add objects or components.
void Scene::broadcastQuit() {
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->activeInHierarchy())
            for (size_t k = 0; k < objects_[i]->components_.size(); ++k)
                if (auto* b = objects_[i]->components_[k]->behaviour_) b->onApplicationQuit();
}

void Scene::broadcastFocus(bool focused) {
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->activeInHierarchy())
            for (size_t k = 0; k < objects_[i]->components_.size(); ++k)
                if (auto* b = objects_[i]->components_[k]->behaviour_) b->onApplicationFocus(focused);
}

}  // namespace engine
