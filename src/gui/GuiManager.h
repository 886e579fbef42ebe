#pragma once

#include "gui/GuiElement.h"

#include <memory>
#include <vector>

// A state's GUI elements, in the order they were added, which is also their drawing
// order: one added later is drawn above one added earlier.
class GuiManager
{
public:
    GuiManager() = default;
    GuiManager(const GuiManager&) = delete;
    GuiManager& operator=(const GuiManager&) = delete;
    virtual ~GuiManager();

    // Updates the elements that are not done, then destroys those that were done.
    virtual void Update(float frameTime);
    virtual void Draw(float frameTime);
    // Takes the element over (an element can only be owned once, so it is never listed
    // twice); returns it for the caller's convenience. Nothing is added for none.
    virtual GuiElement* Add(std::unique_ptr<GuiElement> element);
    // Destroys the element if it is one of ours; otherwise nothing happens.
    virtual void Remove(GuiElement* element);
    virtual void Clear();

    std::size_t size() const { return elements.size(); }
    // The element at `index` in drawing order, or none past the end.
    GuiElement* At(std::size_t index) const
    {
        return index < elements.size() ? elements[index].get() : nullptr;
    }
    bool Holds(const GuiElement* element) const;

private:
    std::vector<std::unique_ptr<GuiElement>> elements;
    std::vector<GuiElement*> finishedElements;
};
