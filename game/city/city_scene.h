#pragma once
// A 3D scene the city view shows in the building's place while a window needs it: the advert
// television behind the ad-removal offer, the pig behind the piggy bank. The city view makes each
// one once from its pooled object and keeps it; while one is up the building stays hidden, and it
// comes back when the scene goes (unless a level was entered meanwhile).
namespace kerbside {

class CityScene {
public:
    virtual ~CityScene() = default;
    // Activates the scene and sets it up afresh.
    virtual void Show() = 0;
    // Hides it, put back as it was before it was shown.
    virtual void Hide() = 0;
    // Once a frame while the city view runs (game time).
    virtual void Update(float /*deltaTime*/) {}
};

}  // namespace kerbside
