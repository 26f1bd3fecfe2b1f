#include "engine/game_object.hpp"

#include "engine/behaviour.hpp"
#include "engine/scene.hpp"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, GameObject* parent)
    : scene_(scene), name_(std::move(name)), parent_(parent) {
    if (parent_) parent_->children_.push_back(this);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

GameObject* GameObject::child(const std::string& name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void GameObject::collectActivation(bool, std::vector<GameObject*>& changed) {
    changed.push_back(this);
    for (auto* c : children_)
        if (c->active_) c->collectActivation(true, changed);
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    active_ = active;
    if (!parentActive) return;  // hierarchy activity is unchanged
    std::vector<GameObject*> changed;
    collectActivation(true, changed);
    for (auto* o : changed) {
        if (active) scene_.activated(*o);
        else scene_.deactivated(*o);
    }
}

void GameObject::setTag(std::string t) {
    if (t == tag_) return;
    tag_ = std::move(t);
    scene_.tagsChanged();
}

void GameObject::attach(Component& c) {
    c.app_ = &scene_.app();
    typeSlots_.fill({});
    c.object_ = this;
    scene_.componentAdded(*this, c);
}

}  // namespace engine
