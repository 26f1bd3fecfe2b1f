#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.78431374f, 0.78431374f, 0.78431374f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5019608f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

// A clickable widget. A user's click reaches only an active, interactable button;
// click() from code always runs the listeners, synchronously.
class Button final : public Component {
public:
    bool interactable = true;
    ColorBlock colors;

    void addListener(std::function<void()> listener);
    // A listener bound with an argument, passed on every click.
    template <class F, class Arg>
    void addListener(F listener, Arg argument) {
        addListener(std::function<void()>([listener = std::move(listener), argument = std::move(argument)] { listener(argument); }));
    }
    void removeAllListeners() { listeners_.reset(); }
    size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }
    void click();
    // A user's tap: false when refused.
    bool userClick();

private:
    using Listeners = std::vector<std::function<void()>>;
    // Replaced, never changed in place: a click runs the listeners it started with even when
    // one of them adds or removes listeners.
    std::shared_ptr<const Listeners> listeners_;
};

// A fill that steps through `fills`, one step every `framesPerStep` frames from frame
// `start`, as far as `routine`'s scheduler has come (where it stood when stopped), the last
// step held once reached.
struct SteppedFill {
    RoutineHandle routine;
    std::uint64_t start = 0;
    std::uint64_t framesPerStep = 1;
    std::span<const float> fills;

    float now() const;
};

class Image final : public Component {
public:
    std::string sprite;
    Color color = Color::white();
    bool enabled = true;

    // The fill shown: the one set last, or while steps drive it, the step come to now (a bar
    // that drains on a schedule needs nothing to run each frame).
    float fillAmount() const { return steps_.routine ? steps_.now() : fill_; }
    void setFillAmount(float fill);
    void setFillSteps(SteppedFill steps);

private:
    float fill_ = 1;
    SteppedFill steps_;
};

class RawImage final : public Component {
public:
    std::string texture;  // name of the texture shown
    Color color = Color::white();
    bool enabled = true;
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Where a text sits inside its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// An outline drawn around each glyph, offset by `distance`.
struct TextOutline {
    bool enabled = false;
    Color color{0, 0, 0, 0.5f};
    Vec2 distance{1, -1};
    friend bool operator==(const TextOutline&, const TextOutline&) = default;
};

// A label. Headless, its looks are recorded and never drawn.
class Text final : public Component {
public:
    std::string text;
    Color color = Color::white();
    bool enabled = true;
    std::string font;  // resource path; empty: the built-in font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextOutline outline;
};

// An outline effect around an image's or a text's graphic.
class Outline final : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
};

// Number of UTF-16 code units of a UTF-8 text (the platform's length of a string).
size_t utf16Length(const std::string& utf8);

class InputField final : public Component {
public:
    const std::string& text() const { return text_; }
    // Sets the text and runs the change listeners when it changed.
    void setText(std::string value);
    size_t length() const { return utf16Length(text_); }
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    void addChangeListener(std::function<void(const std::string&)> l) { listeners_.push_back(std::move(l)); }

private:
    std::string text_;
    std::vector<std::function<void(const std::string&)>> listeners_;
};

class Animator final : public Component {
public:
    bool enabled = false;
    std::string controller;
};

// Plays clips by path; headless, it records each play with the instance's audio. A source
// with no clip, or on an inactive object, plays nothing.
class AudioSource final : public Component {
public:
    std::string clip;
    void play();
    void playClip(const std::string& path) { clip = path; play(); }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

private:
    bool playing_ = false;
};

}  // namespace engine
