#include "gui/GuiManager.h"

#include <algorithm>

GuiManager::~GuiManager()
{
    Clear();
}

void GuiManager::Update(float frameTime)
{
    // An element that finishes during its own update stays for this frame's drawing;
    // only those already done when the frame began are destroyed now. Counted by index,
    // as an element may add another while it updates.
    for (std::size_t i = 0; i < elements.size(); ++i)
    {
        GuiElement* element = elements[i].get();
        if (element->done)
        {
            finishedElements.push_back(element);
        }
        else
        {
            element->Update(frameTime);
        }
    }
    for (GuiElement* finished : finishedElements)
    {
        Remove(finished);
    }
    finishedElements.clear();
}

void GuiManager::Draw(float frameTime)
{
    for (const std::unique_ptr<GuiElement>& element : elements)
    {
        element->Draw(frameTime);
    }
}

GuiElement* GuiManager::Add(std::unique_ptr<GuiElement> element)
{
    if (!element)
    {
        return nullptr;
    }
    elements.push_back(std::move(element));
    return elements.back().get();
}

void GuiManager::Remove(GuiElement* element)
{
    const auto held = std::find_if(elements.begin(), elements.end(),
                                   [element](const std::unique_ptr<GuiElement>& candidate)
                                   { return candidate.get() == element; });
    if (held != elements.end())
    {
        elements.erase(held);
    }
}

void GuiManager::Clear()
{
    elements.clear();
}

bool GuiManager::Holds(const GuiElement* element) const
{
    return std::any_of(elements.begin(), elements.end(),
                       [element](const std::unique_ptr<GuiElement>& candidate)
                       { return candidate.get() == element; });
}
