#pragma once
// citygen: the template blocks of the city's effects and animations (particle systems, the
// piggy bank hammer's swing).
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace citygen {

// Two rounds of coloured bursts over the building; `palette` picks the colours.
nlohmann::ordered_json Fireworks(const std::string& name, const glm::vec3& at, int palette);
// Golden sparks rising round the landmark's foot, `radius` its half width.
nlohmann::ordered_json GlowEffect(float radius);
// A short shine round a dancer as it joins.
nlohmann::ordered_json ShineEffect();
// Sparks trailing the flying hammer, and the flash where it lands.
nlohmann::ordered_json TrailEffect();
nlohmann::ordered_json LandingEffect();
// The pig's burst: a puff, and coins thrown up.
nlohmann::ordered_json PuffEffect();
nlohmann::ordered_json CoinEffect();
// The hammer's swing: the "Smash" state lifts the mallet over its grip and brings it down on the
// pig; its "Start" event comes as the head strikes, "End" once the pieces have flown.
nlohmann::ordered_json SmashController();

}  // namespace citygen
