#pragma once
// A limiter of "not loaded" analytics events: once one went out, the next of its kind may go out
// only after DELAY_TIME seconds, however often the player asks for an advert that is not there.
namespace kerbside {

enum class RequestType : int { Interstitial = 0, Reward = 1 };

class WaitLogEvent {
public:
    static constexpr float DELAY_TIME = 5.f;

    explicit WaitLogEvent(RequestType type) : m_requestType(type) {}

    RequestType CurType() const { return m_requestType; }
    void Update(float dt) {
        if (waitTime > 0.f) waitTime -= dt;
    }
    void AddDelayTime() { waitTime += DELAY_TIME; }
    void RemoveTime() { waitTime = 0.f; }
    bool IsReadyLogEvent() const { return waitTime <= 0.f; }

    float waitTime = 0.f;

private:
    RequestType m_requestType;
};

}  // namespace kerbside
