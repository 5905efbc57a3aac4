#include "game/store/my_ad_manager.h"

#include "engine/core/log.h"
#include "game/data/local_save.h"

namespace kerbside {

void MyAdManager::Init() {
    const std::string stored = LocalSave::GetString(REMOVE_AD_TYPE, "None");
    kerbside::RemoveADType type = kerbside::RemoveADType::None;
    if (!TryParseEnum(stored, type)) {
        engine::Log::ErrorF("MyAdManager: unknown removal kind \"{}\"; adverts are shown", stored);
        type = kerbside::RemoveADType::None;
    }
    m_removeADType = type;
}

void MyAdManager::SetRemoveADType(kerbside::RemoveADType type) {
    if (m_removeADType == kerbside::RemoveADType::Plus && type != kerbside::RemoveADType::Plus) {
        engine::Log::WarningF("MyAdManager: the removal stays Plus ({} asked)", EnumName(type));
        return;
    }
    m_removeADType = type;
    LocalSave::SetString(REMOVE_AD_TYPE, EnumName(type));
}

void MyAdManager::ShowRewardAD(AdType type, const std::function<void()>& done) {
    (void)type;
    if (done) done();
}

void MyAdManager::LimitNotAD() {
    if (m_removeADType == kerbside::RemoveADType::Plus) {
        engine::Log::Info("MyAdManager: a time-limited removal ended; the permanent one stays");
        return;
    }
    SetRemoveADType(kerbside::RemoveADType::None);
    engine::Log::Error("Reset");
}

}  // namespace kerbside
