#pragma once
// ParkView: one parking spot of the sub-level ("Mgr/CreatePointController/BusPoint/{i}", or
// "VipPoint/0" for the VIP spot). Its node is where a parked bus stands; its child "Start" is the
// boarding point passengers walk to, "End" the point on the top road a bus drives to before it
// turns in. A locked normal spot shows the "UNLOCK" sign and takes taps on its "BoxCollider"
// child (ParkMono); the VIP spot is shown only while it is not locked.
#include <vector>

#include "engine/tween/tween.h"

namespace engine {
class BoxCollider;
class GameObject;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace kerbside {

class EmojiView;
class ParkInfo;
class ParkMono;

class ParkView {
public:
    ParkView(int id, engine::GameObject* object);

    void SetData(kerbside::ParkInfo* parkInfo);
    // Follows the record's state: sign and tap collider while locked (normal spots), the whole
    // object while not locked (VIP spot); with playUnlock the unlock glow plays.
    void Refesh(bool playUnlock);
    void ClearData();
    void HideEmoji();
    void PlayUnlock();
    // Kept from SetData: clearing runs after the model has dropped the spot records.
    bool IsVip() const { return vip; }

    engine::GameObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    kerbside::ParkInfo* ParkInfo = nullptr;
    int ID = 0;
    EmojiView* TempEmoji = nullptr;
    std::vector<engine::TweenPtr> activeTweens;
    engine::Transform* PointStart = nullptr;
    engine::Transform* PointEnd = nullptr;
    engine::Transform* adsTR = nullptr;
    engine::Text* txtAds = nullptr;
    engine::BoxCollider* collider = nullptr;
    ParkMono* parkMono = nullptr;
    engine::ParticleSystem* unlockPS = nullptr;

private:
    bool vip = false;
};

}  // namespace kerbside
