/*
 * Keeps the tree of objects and each one's cached hierarchy activity, and tells the scene when
 * activity, tags or components change. An activity change over a subtree runs in two passes:
 * propagate() sets the new state and lists the objects, then notify() reports those with scripts.
 * The tree's links are plain pointers and own nothing.
 */
#include "engine/game_object.hpp"

#include "engine/behaviour.hpp"
#include "engine/scene.hpp"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, GameObject* parent)
    : parent_(parent), scene_(scene), name_(std::move(name)) {
    if (parent_) {
        parent_->children_.push_back(this);
        inHierarchy_ = parent_->inHierarchy_;
    }
}

GameObject* GameObject::child(const std::string& name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

template <class List>
void GameObject::propagate(bool active, List& changed) {
    inHierarchy_ = active;
    changed.push_back(this);
    // A child switched off itself ends the walk there: its subtree was inactive before and stays
    // so.
    for (auto* c : children_)
        if (c->active_) c->propagate(active, changed);
}

void GameObject::notify(GameObject& o, bool active) {
    // A script heard before may have changed o's activity again: that change told o's scripts.
    if (!o.hasScripts_ || o.inHierarchy_ != active) return;
    if (active) scene_.activated(o);
    else scene_.deactivated(o);
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    const bool parentActive = !parent_ || parent_->inHierarchy_;
    active_ = active;
    if (!parentActive) return;  // hierarchy activity is unchanged
    // Every object's new activity is set before the first script hears of it.
    if (children_.empty()) {
        inHierarchy_ = active;
        notify(*this, active);
        return;
    }
    std::vector<GameObject*> changed;
    propagate(active, changed);
    for (auto* o : changed) notify(*o, active);
}

void GameObject::setTag(std::string t) {
    if (t == tag_) return;
    tag_ = std::move(t);
    scene_.tagsChanged();
}

void GameObject::attach(Component& c) {
    c.app_ = &scene_.app();
    c.scene_ = &scene_;
    c.transform_ = &transform_;
    // A null remembered by get<T>() before this component came would otherwise keep hiding it.
    recent_.clear();
    if (c.behaviour_) hasScripts_ = true;
    c.object_ = this;
    // Comes last, so the scene receives a component whose pointers are already set.
    scene_.componentAdded(*this, c);
}

}  // namespace engine
