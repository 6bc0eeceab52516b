/*
 * Plays the part of an ad SDK without any real network: loads succeed or fail by seeded random
 * draws, and time moves only when Tick() is called. One shared core holds the clock, the pending
 * loads, the ad on screen and the banner list; each ad object keeps its own status and a weak link
 * to the core. A load is decided when it starts and finished by a later Tick, and showing an ad
 * fills the core's single full-screen slot until it is closed or destroyed. Outcomes change state
 * at once, but the game's handlers are posted, to the engine's poster or, without one, to a queue
 * that Tick drains last.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"
#include "platform/ads/AdNetworkRandom.h"

namespace {

constexpr const char* kPaidCurrency = "USD";
constexpr const char* kRewardType = "reward";
constexpr double kRewardAmount = 1.0;

// What one impression earns, in micros: enough for the paid handlers to have
// something to print.
int64_t PaidMicros(AdFormat format) {
  // Fixed amounts, so paying never takes a random draw and cannot shift the outcome of later
  // loads. 4200 micros is 0.0042 of one currency unit.
  switch (format) {
    case AdFormat::Interstitial: return 4200;
    case AdFormat::Rewarded: return 9800;
    case AdFormat::RewardedInterstitial: return 7600;
    case AdFormat::AppOpen: return 3100;
    case AdFormat::Banner: return 350;
  }
  return 0;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

void Say(const std::string& line) { Log::Info("ads: " + line); }

std::string Describe(AdFormat format, const std::string& unit) {
  return std::string(ToString(format)) + " " + unit;
}

// Declared early because the core below holds smart pointers to it, while its full definition
// needs the core.
class SimAd;

}  // namespace

// The network's whole state, kept apart from SimulatedAdNetwork so that ads and delayed actions
// can hold weak pointers to it. Once the network is gone those pointers no longer lock, and a
// surviving ad's Load and Show simply do nothing.
struct SimulatedAdNetworkCore {
  struct PendingLoad {
    uint64_t order = 0;
    // In the clock of `now`; the load finishes in the first Tick that reaches it.
    double readyAt = 0.0;
    std::optional<AdError> error;  // decided when the load starts, so the draws stay in call order
    std::function<void(const std::optional<AdError>&, double took)> finish;
    double startedAt = 0.0;
  };

  struct Shown {
    AdPresentation view;
    std::shared_ptr<SimAd> ad;  // kept alive until closed, so its closed event arrives
    double startedAt = 0.0;
  };

  AdNetworkConfig config;
  MainLoopPoster poster;
  // Filled only when there is no poster; Tick runs it.
  std::vector<std::function<void()>> ownQueue;
  AdNetworkRandom random;
  // The time of the latest Tick, not a running clock: loads and showings started between two Ticks
  // count from the earlier one.
  double now = 0.0;
  // Empty means a shown ad stays until it is closed by hand or destroyed. Starts from the
  // configuration and can be replaced by SetAutoCloseAfter().
  std::optional<double> autoCloseAfter;
  int screenWidthDp = SimulatedAdNetwork::kDefaultScreenWidthDp;
  std::vector<PendingLoad> pending;
  uint64_t nextOrder = 0;
  // The only full-screen slot, shared by all four full-screen formats; StartShow() refuses an ad
  // while it is filled.
  std::optional<Shown> shown;
  // Weak, so the list does not keep a banner alive: when the game drops its last reference the
  // banner leaves the screen. Banners() sweeps out the dead entries.
  std::vector<std::weak_ptr<SimAd>> banners;
  int nextBannerId = 1;
  AdEvent<AppState> appStateChanged;
  AppState appState = AppState::Foreground;
  bool initialized = false;
  RequestConfiguration requestConfiguration;
  bool iosPauseOnBackground = false;

  void Post(std::function<void()> action) {
    if (poster) {
      poster(std::move(action));
    } else {
      ownQueue.push_back(std::move(action));
    }
  }

  // Draws the outcome now (two draws per load, whatever the settings) and
  // runs `finish` inside the Tick at which the load is due.
  void ScheduleLoad(std::function<void(const std::optional<AdError>&, double)> finish) {
    // Maps a draw in [0, 1) onto the range from minus to plus latencyJitter. With latency 0.8,
    // jitter 0.4 and a draw of 0.25 this is 0.4 * (0.5 - 1) = -0.2, so the load takes 0.6 s.
    double jitter = config.latencyJitter * (2.0 * random.NextDouble() - 1.0);
    // The draw is below 1, so a fill of 1 always succeeds and a fill of 0 never does.
    bool filled = random.NextDouble() < config.fill;
    PendingLoad load;
    load.order = nextOrder++;
    load.startedAt = now;
    // A jitter larger than the latency could put the result in the past; the floor of 0 makes such
    // a load due at the next Tick instead.
    load.readyAt = now + std::max(0.0, config.latency + jitter);
    if (!filled) load.error = AdError{config.errorCode, config.errorMessage};
    load.finish = std::move(finish);
    pending.push_back(std::move(load));
  }

  // Turns the size a controller asked for into real dp. The width must be settled first, because
  // the adaptive height is worked out from it.
  AdSize Resolve(AdSize size) const {
    if (size.width == AdSize::FullWidth || size.width <= 0) size.width = screenWidthDp;
    // Adding 0.5 before the cast rounds to the nearest whole dp: a width of 400 gives 62.5 and so
    // 63, while 600 gives 94, which is cut to 90.
    if (size.type == AdSize::Type::AnchoredAdaptive) {
      // Adaptive banners grow with the width: 50 dp at 320, at most 90.
      size.height = std::clamp(static_cast<int>(size.width * 50.0 / 320.0 + 0.5), 50, 90);
    } else if (size.height <= 0) {
      size.height = 50;
    }
    return size;
  }

  void Tick(double nowSeconds);
  bool Close(bool automatic);
};

namespace {

// The network's side of every simulated ad object: its state and the hooks
// that raise its events. Concrete classes below add the SDK interface.
class SimAd : public std::enable_shared_from_this<SimAd> {
 public:
  // The usual path is Idle, Loading, then Loaded or Failed; a shown full-screen ad goes on to
  // OnScreen and Used. Idle, Loaded, Failed and Used all accept a new load. Destroyed is final:
  // loads and shows are ignored and posted events are dropped.
  enum class Status { Idle, Loading, Loaded, Failed, OnScreen, Used, Destroyed };

  SimAd(std::weak_ptr<SimulatedAdNetworkCore> core, AdFormat format, std::string unit)
      : m_core(std::move(core)), m_format(format), m_unit(std::move(unit)) {}
  virtual ~SimAd() = default;

  AdFormat Format() const { return m_format; }
  const std::string& Unit() const { return m_unit; }
  Status GetStatus() const { return m_status; }
  void SetStatus(Status status) { m_status = status; }
  bool Rewarded() const { return m_format == AdFormat::Rewarded || m_format == AdFormat::RewardedInterstitial; }

  // Starts a load unless one is running, the ad is on screen or it is destroyed. An ignored
  // request leaves before ScheduleLoad(), so it takes no random draws and raises no event.
  void StartLoad(const AdRequest& request) {
    auto core = m_core.lock();
    if (!core) return;
    const std::string what = Describe(m_format, m_unit);
    if (m_status == Status::Destroyed) return Say("load " + what + " ignored: destroyed");
    if (m_status == Status::Loading) return Say("load " + what + " ignored: already loading");
    if (m_status == Status::OnScreen) return Say("load " + what + " ignored: on screen");
    m_status = Status::Loading;
    Say("load " + what + " (" + request.ToString() + ")");
    std::weak_ptr<SimAd> weak = weak_from_this();
    // Weak, so a pending load does not keep a dropped ad alive. Its entry still waits in the core
    // until it is due and then does nothing.
    core->ScheduleLoad([weak](const std::optional<AdError>& error, double took) {
      if (auto ad = weak.lock()) ad->FinishLoad(error, took);
    });
  }

  void FinishLoad(const std::optional<AdError>& error, double took) {
    // The ad may have been destroyed while the load was pending; it must not come back to life as
    // Loaded or Failed.
    if (m_status != Status::Loading) return;
    const std::string what = Describe(m_format, m_unit);
    if (error) {
      m_status = Status::Failed;
      Say(what + " failed to load after " + Seconds(took) + ": " + error->ToString());
      AdError copy = *error;
      Post(false, [copy](SimAd& ad) { ad.RaiseFailedToLoad(copy); });
    } else {
      // The status changes now and the event follows later, so IsLoaded() can already be true
      // before OnAdLoaded is raised.
      m_status = Status::Loaded;
      Say(what + " loaded after " + Seconds(took));
      Post(false, [](SimAd& ad) { ad.RaiseLoaded(); });
      // Comes after the loaded event is posted, so a visible banner raises loaded before paid.
      OnLoadedHook();
    }
  }

  // Show() of every full-screen format.
  void StartShow() {
    auto core = m_core.lock();
    if (!core) return;
    const std::string what = Describe(m_format, m_unit);
    if (m_status == Status::Destroyed) return Say("show " + what + " ignored: destroyed");
    std::optional<AdError> refusal;
    // Checked before the slot: an ad that is itself on screen also fills the slot, and must be
    // refused as reused rather than as blocked by another ad.
    if (m_status == Status::OnScreen || m_status == Status::Used) {
      refusal = AdError{AdError::kAdReused, "The ad has already been shown"};
    } else if (core->shown) {
      refusal = AdError{AdError::kAnotherAdShowing, "Another ad is already on screen"};
    } else if (m_status != Status::Loaded) {
      refusal = AdError{AdError::kAdNotReady, "The ad is not loaded"};
    }
    if (refusal) {
      Say("show " + what + " refused: " + refusal->message);
      AdError copy = *refusal;
      // A refusal leaves the status alone, so a loaded ad turned away because another was on
      // screen can be shown later without a new load.
      Post(false, [copy](SimAd& ad) { ad.RaiseFailedToShow(copy); });
      return;
    }
    m_status = Status::OnScreen;
    SimulatedAdNetworkCore::Shown shown;
    shown.view.format = m_format;
    shown.view.adUnitId = m_unit;
    shown.view.closeDelay = core->config.closeDelay;
    shown.view.rewarded = Rewarded();
    shown.view.watchTime = Rewarded() ? core->config.watchTime : 0.0;
    // The slot owns the ad while it is on screen. This makes no ownership cycle, because the ad
    // holds the core only weakly.
    shown.ad = shared_from_this();
    shown.startedAt = core->now;
    core->shown = std::move(shown);
    Say("show " + what);
    AdValue paid{kPaidCurrency, PaidMicros(m_format)};
    // Posted in the order the handlers should see them: opened, impression, paid. A format whose
    // interface lacks one of these events leaves the hook empty.
    Post(true, [](SimAd& ad) { ad.RaiseOpened(); });
    Post(true, [](SimAd& ad) { ad.RaiseImpression(); });
    Post(true, [paid](SimAd& ad) { ad.RaisePaid(paid); });
  }

  // Called by Tick at most once per showing, guarded by the view's rewardEarned. The ad stays on
  // screen afterwards.
  void EarnReward() {
    Reward reward{kRewardType, kRewardAmount};
    Post(true, [reward](SimAd& ad) { ad.RaiseReward(reward); });
  }

  // Close() empties the slot before calling this, so by the time the closed handler runs, the ad
  // can load again and the slot no longer holds it.
  void Closed() {
    m_status = Status::Used;
    Post(true, [](SimAd& ad) { ad.RaiseClosed(); });
  }

  void Destroy() {
    if (m_status == Status::Destroyed) return;
    Say("destroy " + Describe(m_format, m_unit));
    auto core = m_core.lock();
    // The slot is emptied only when it holds this very ad; destroying a loaded ad must not take
    // another one off the screen.
    if (core && core->shown && core->shown->ad.get() == this) {
      core->shown.reset();  // gone from the screen with it, and no event
    }
    m_status = Status::Destroyed;
  }

 protected:
  // Posts `raise` to the main loop. A kept-alive event arrives even when the
  // game dropped the object meanwhile (the ad on screen); the others are
  // cancelled by dropping it. None arrives after Destroy().
  template <typename Fn>
  void Post(bool keepAlive, Fn raise) {
    auto core = m_core.lock();
    if (!core) return;
    // The status is tested again when the action runs, not only now, because Destroy() may be
    // called between the posting and the delivery.
    if (keepAlive) {
      std::shared_ptr<SimAd> self = shared_from_this();
      core->Post([self, raise] {
        if (self->m_status != Status::Destroyed) raise(*self);
      });
    } else {
      std::weak_ptr<SimAd> weak = weak_from_this();
      core->Post([weak, raise] {
        auto self = weak.lock();
        if (self && self->m_status != Status::Destroyed) raise(*self);
      });
    }
  }

  // Empty defaults, so each format overrides just the events its SDK interface has. FinishLoad()
  // calls OnLoadedHook directly; the Raise hooks run from posted actions.
  virtual void OnLoadedHook() {}
  virtual void RaiseLoaded() {}
  virtual void RaiseFailedToLoad(const AdError&) {}
  virtual void RaiseOpened() {}
  virtual void RaiseImpression() {}
  virtual void RaisePaid(const AdValue&) {}
  virtual void RaiseFailedToShow(const AdError&) {}
  virtual void RaiseReward(const Reward&) {}
  virtual void RaiseClosed() {}

 private:
  std::weak_ptr<SimulatedAdNetworkCore> m_core;
  AdFormat m_format;
  std::string m_unit;
  Status m_status = Status::Idle;
};

class SimInterstitial final : public InterstitialAd, public SimAd {
 public:
  SimInterstitial(std::weak_ptr<SimulatedAdNetworkCore> core, const std::string& unit)
      : SimAd(std::move(core), AdFormat::Interstitial, unit) {}

  void Load(const AdRequest& request) override { StartLoad(request); }
  bool IsLoaded() const override { return GetStatus() == Status::Loaded; }
  void Show() override { StartShow(); }
  void Destroy() override { SimAd::Destroy(); }
  const std::string& AdUnitId() const override { return Unit(); }

 private:
  void RaiseLoaded() override { OnAdLoaded.Invoke(); }
  void RaiseFailedToLoad(const AdError& error) override { OnAdFailedToLoad.Invoke(error); }
  void RaiseOpened() override { OnAdOpening.Invoke(); }
  void RaiseImpression() override { OnAdDidRecordImpression.Invoke(); }
  void RaisePaid(const AdValue& value) override { OnPaidEvent.Invoke(value); }
  void RaiseFailedToShow(const AdError& error) override { OnAdFailedToShow.Invoke(error); }
  void RaiseClosed() override { OnAdClosed.Invoke(); }
};

class SimRewarded final : public RewardedAd, public SimAd {
 public:
  SimRewarded(std::weak_ptr<SimulatedAdNetworkCore> core, const std::string& unit)
      : SimAd(std::move(core), AdFormat::Rewarded, unit) {}

  void Load(const AdRequest& request) override { StartLoad(request); }
  bool IsLoaded() const override { return GetStatus() == Status::Loaded; }
  void Show() override { StartShow(); }
  const std::string& AdUnitId() const override { return Unit(); }

 private:
  void RaiseLoaded() override { OnAdLoaded.Invoke(); }
  void RaiseFailedToLoad(const AdError& error) override { OnAdFailedToLoad.Invoke(error); }
  void RaiseOpened() override { OnAdOpening.Invoke(); }
  void RaiseImpression() override { OnAdDidRecordImpression.Invoke(); }
  void RaisePaid(const AdValue& value) override { OnPaidEvent.Invoke(value); }
  void RaiseFailedToShow(const AdError& error) override { OnAdFailedToShow.Invoke(error); }
  void RaiseReward(const Reward& reward) override { OnUserEarnedReward.Invoke(reward); }
  void RaiseClosed() override { OnAdClosed.Invoke(); }
};

class SimRewardedInterstitial final : public RewardedInterstitialAd, public SimAd {
 public:
  SimRewardedInterstitial(std::weak_ptr<SimulatedAdNetworkCore> core, const std::string& unit)
      : SimAd(std::move(core), AdFormat::RewardedInterstitial, unit) {
    // The object is created only after its load succeeded, so it starts as Loaded. Its interface
    // has no Load(), which is why it can be shown only once.
    SetStatus(Status::Loaded);
  }

  void Show(RewardCallback onUserEarnedReward) override {
    // The callback belongs to this showing only; a refused show keeps the earlier one.
    if (GetStatus() == Status::Loaded) m_rewardCallback = std::move(onUserEarnedReward);
    StartShow();
  }
  const std::string& AdUnitId() const override { return Unit(); }

 private:
  // The interface has no impression event, so the one StartShow() posts ends in SimAd's empty
  // hook.
  void RaiseFailedToShow(const AdError& error) override { OnAdFailedToPresentFullScreenContent.Invoke(error); }
  void RaiseOpened() override { OnAdDidPresentFullScreenContent.Invoke(); }
  void RaisePaid(const AdValue& value) override { OnPaidEvent.Invoke(value); }
  void RaiseReward(const Reward& reward) override {
    if (m_rewardCallback) m_rewardCallback(reward);
  }
  void RaiseClosed() override { OnAdDidDismissFullScreenContent.Invoke(); }

  RewardCallback m_rewardCallback;
};

class SimAppOpen final : public AppOpenAd, public SimAd {
 public:
  SimAppOpen(std::weak_ptr<SimulatedAdNetworkCore> core, const std::string& unit)
      : SimAd(std::move(core), AdFormat::AppOpen, unit) {
    // Created by a load that has already succeeded, so it skips Idle and Loading.
    SetStatus(Status::Loaded);
  }

  void Show() override { StartShow(); }
  const std::string& AdUnitId() const override { return Unit(); }

 private:
  void RaiseFailedToShow(const AdError& error) override { OnAdFailedToPresentFullScreenContent.Invoke(error); }
  void RaiseOpened() override { OnAdDidPresentFullScreenContent.Invoke(); }
  void RaiseImpression() override { OnAdDidRecordImpression.Invoke(); }
  void RaisePaid(const AdValue& value) override { OnPaidEvent.Invoke(value); }
  void RaiseClosed() override { OnAdDidDismissFullScreenContent.Invoke(); }
};

class SimBanner final : public BannerView, public SimAd {
 public:
  SimBanner(std::weak_ptr<SimulatedAdNetworkCore> core, const std::string& unit, int id, AdSize size,
            AdPosition position)
      : SimAd(std::move(core), AdFormat::Banner, unit), m_id(id), m_size(size), m_position(position) {}

  void Load(const AdRequest& request) override {
    // These two cases go straight to StartLoad(), which logs why the request is ignored; the paid
    // flag of the load already running stays untouched.
    if (GetStatus() == Status::Loading || GetStatus() == Status::Destroyed) return StartLoad(request);
    // A new load replaces the creative on show.
    m_paid = false;
    // With the paid flag cleared, the new creative earns its own impression. Until it arrives
    // State() reports the banner as not loaded.
    SetStatus(Status::Idle);
    StartLoad(request);
  }
  void Show() override {
    if (GetStatus() == Status::Destroyed || m_visible) return;  // the controller asks every frame
    m_visible = true;
    Say("banner " + Unit() + " shown");
    PayOnceVisible();
  }
  void Hide() override {
    if (GetStatus() == Status::Destroyed || !m_visible) return;
    m_visible = false;
    Say("banner " + Unit() + " hidden");
  }
  void Destroy() override { SimAd::Destroy(); }
  const std::string& AdUnitId() const override { return Unit(); }
  std::string ToString() const override {
    return "BannerView(" + Unit() + ", " + m_size.ToString() + ", " + ::ToString(m_position) + ")";
  }

  // A copy for the overlay. Its size was resolved when the banner was created.
  BannerState State() const {
    BannerState state;
    state.id = m_id;
    state.adUnitId = Unit();
    state.size = m_size;
    state.position = m_position;
    state.loaded = GetStatus() == Status::Loaded;
    state.visible = m_visible;
    state.opened = m_opened;
    return state;
  }
  int Id() const { return m_id; }

  // Counts only on a banner that is loaded, visible and not already open, and returns whether the
  // tap was taken. A second tap before CloseContent() therefore raises no second opening event.
  bool Click() {
    if (GetStatus() != Status::Loaded || !m_visible || m_opened) return false;
    m_opened = true;
    Say("banner " + Unit() + " tapped: content opened");
    Post(false, [](SimAd& ad) { static_cast<SimBanner&>(ad).OnAdOpening.Invoke(); });
    return true;
  }
  // Does not ask for Loaded: content opened before a reload must still be closable while the new
  // creative is on its way.
  bool CloseContent() {
    if (!m_opened || GetStatus() == Status::Destroyed) return false;
    m_opened = false;
    Say("banner " + Unit() + " content closed");
    Post(false, [](SimAd& ad) { static_cast<SimBanner&>(ad).OnAdClosed.Invoke(); });
    return true;
  }

 private:
  void OnLoadedHook() override { PayOnceVisible(); }
  // A banner earns when its creative is first seen.
  void PayOnceVisible() {
    // Runs both when a load finishes and when Show() makes the banner visible, so whichever comes
    // last pays. A banner loaded while hidden pays at its first Show(); hiding and showing it
    // again pays nothing more.
    if (m_paid || !m_visible || GetStatus() != Status::Loaded) return;
    m_paid = true;
    AdValue paid{kPaidCurrency, PaidMicros(AdFormat::Banner)};
    Post(false, [paid](SimAd& ad) { static_cast<SimBanner&>(ad).OnPaidEvent.Invoke(paid); });
  }
  void RaiseLoaded() override { OnAdLoaded.Invoke(); }
  void RaiseFailedToLoad(const AdError& error) override { OnAdFailedToLoad.Invoke(error); }

  int m_id;
  AdSize m_size;
  AdPosition m_position;
  bool m_visible = true;  // a banner appears as soon as it has loaded, unless hidden
  bool m_opened = false;
  bool m_paid = false;
};

}  // namespace

void SimulatedAdNetworkCore::Tick(double nowSeconds) {
  // The clock never runs backwards: an earlier time than the last leaves `now` as it was, so
  // elapsed times cannot shrink.
  now = std::max(now, nowSeconds);

  // Loads that are due, in the order they will complete (ties: call order).
  std::vector<PendingLoad> due;
  // Loads still waiting go to the front and keep their order; the due ones are moved to a separate
  // list before any of them finishes, so the loop below does not walk the shared one.
  auto split = std::stable_partition(pending.begin(), pending.end(),
                                     [&](const PendingLoad& load) { return load.readyAt > now + AdPresentation::kTimeEpsilon; });
  std::move(split, pending.end(), std::back_inserter(due));
  pending.erase(split, pending.end());
  // One long frame may cover several loads. If A is ready at 0.9 and B at 0.6, B finishes first
  // even when A was requested first.
  std::sort(due.begin(), due.end(), [](const PendingLoad& a, const PendingLoad& b) {
    return a.readyAt != b.readyAt ? a.readyAt < b.readyAt : a.order < b.order;
  });
  // Reports the planned duration rather than the time to this Tick, so the logged figure does not
  // depend on the frame rate.
  for (PendingLoad& load : due) load.finish(load.error, load.readyAt - load.startedAt);

  if (shown) {
    shown->view.elapsed = now - shown->startedAt;
    // Must come before the auto-close test: with both set to 10 seconds they fall due in the same
    // Tick, and the reward has to be earned and posted before the closed event.
    if (!shown->view.rewardEarned && shown->view.Watched()) {
      shown->view.rewardEarned = true;
      Say(Describe(shown->view.format, shown->view.adUnitId) + " watched to the end: reward earned");
      shown->ad->EarnReward();
    }
    // The close delay wins over a shorter auto-close time: with a delay of 3 and an auto-close of
    // 0 the ad closes at 3 seconds.
    if (autoCloseAfter && shown->view.CanClose() &&
        shown->view.elapsed + AdPresentation::kTimeEpsilon >= *autoCloseAfter) {
      Close(true);
    }
  }

  // Comes last, so events posted by the loads and the closing above are delivered in this same
  // Tick when there is no poster.
  if (!poster && !ownQueue.empty()) {
    // Only what was posted so far: a handler that posts again waits a frame.
    std::vector<std::function<void()>> batch;
    // Leaves an empty queue for handlers to post into, so running them cannot change the list
    // being walked.
    batch.swap(ownQueue);
    for (auto& action : batch) action();
  }
}

// Shared by the close button and auto-close. Returns false, changing nothing, when no ad is shown
// or the close delay has not passed.
bool SimulatedAdNetworkCore::Close(bool automatic) {
  if (!shown) return false;
  const std::string what = Describe(shown->view.format, shown->view.adUnitId);
  if (!shown->view.CanClose()) {
    Say("close " + what + " refused: the close button works in " + Seconds(shown->view.CloseCountdown()));
    return false;
  }
  std::string line = (automatic ? "auto-close " : "close ") + what + " after " + Seconds(shown->view.elapsed);
  if (shown->view.rewarded) line += shown->view.rewardEarned ? ", reward earned" : ", closed early: no reward";
  Say(line);
  // The reference is taken out before the slot is emptied, because the slot may be the ad's last
  // owner. The posted closed event then keeps it alive until delivery.
  std::shared_ptr<SimAd> ad = std::move(shown->ad);
  shown.reset();
  ad->Closed();
  return true;
}

SimulatedAdNetwork::SimulatedAdNetwork(const AdNetworkConfig& config, MainLoopPoster poster)
    : m_core(std::make_shared<SimulatedAdNetworkCore>()) {
  m_core->config = config;
  m_core->poster = std::move(poster);
  m_core->random = AdNetworkRandom(config.seed);
  // Asks for the windowed default; SetAutoCloseAfter() can replace it afterwards.
  m_core->autoCloseAfter = config.AutoCloseFor(false);
}

SimulatedAdNetwork::~SimulatedAdNetwork() { AdSdk::Unregister(this); }

// Nothing here waits for this call: loads and shows work before it too. The completion is posted,
// and an empty callback just skips that step.
void SimulatedAdNetwork::Initialize(InitCompleteCallback onComplete) {
  m_core->initialized = true;
  Say("initialize");
  if (!onComplete) return;
  InitializationStatus status{true, "simulated ad network ready"};
  m_core->Post([onComplete = std::move(onComplete), status] { onComplete(status); });
}

void SimulatedAdNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
  m_core->requestConfiguration = configuration;
  const char* tag = configuration.tagForChildDirectedTreatment == TagForChildDirectedTreatment::Unspecified
                        ? "unspecified"
                        : configuration.tagForChildDirectedTreatment == TagForChildDirectedTreatment::True ? "true"
                                                                                                          : "false";
  Say(std::string("request configuration: child-directed treatment ") + tag);
}

void SimulatedAdNetwork::SetiOSAppPauseOnBackground(bool pause) {
  m_core->iosPauseOnBackground = pause;
  Say(std::string("iOS pause in background ") + (pause ? "on" : "off") + " (no effect on desktop)");
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitialAd(const std::string& adUnitId) {
  return std::make_shared<SimInterstitial>(m_core, adUnitId);
}

std::shared_ptr<RewardedAd> SimulatedAdNetwork::CreateRewardedAd(const std::string& adUnitId) {
  return std::make_shared<SimRewarded>(m_core, adUnitId);
}

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                                 AdPosition position) {
  // The size is resolved once, here, so a later SetScreenWidthDp() affects only banners created
  // after it. Ids count up and are not reused.
  auto banner = std::make_shared<SimBanner>(m_core, adUnitId, m_core->nextBannerId++, m_core->Resolve(size),
                                            position);
  m_core->banners.push_back(banner);
  Say("create " + banner->ToString());
  return banner;
}

void SimulatedAdNetwork::LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                                    RewardedInterstitialAd::LoadCallback callback) {
  Say("load " + Describe(AdFormat::RewardedInterstitial, adUnitId) + " (" + request.ToString() + ")");
  // The closure is stored inside the core, so a strong pointer here would make the core own itself
  // and never be freed.
  std::weak_ptr<SimulatedAdNetworkCore> weakCore = m_core;
  m_core->ScheduleLoad([weakCore, adUnitId, callback = std::move(callback)](const std::optional<AdError>& error,
                                                                           double took) {
    auto core = weakCore.lock();
    if (!core || !callback) return;
    const std::string what = Describe(AdFormat::RewardedInterstitial, adUnitId);
    if (error) {
      Say(what + " failed to load after " + Seconds(took) + ": " + error->ToString());
      // The error is copied into the action, because the load entry it belongs to is gone once
      // Tick returns.
      core->Post([callback, error] { callback(nullptr, error); });
      return;
    }
    Say(what + " loaded after " + Seconds(took));
    std::shared_ptr<RewardedInterstitialAd> ad = std::make_shared<SimRewardedInterstitial>(core, adUnitId);
    // The posted action holds the only reference to the new ad. If the callback does not keep it,
    // the ad is released once the action is gone.
    core->Post([callback, ad] { callback(ad, std::nullopt); });
  });
}

void SimulatedAdNetwork::LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation,
                                       const AdRequest& request, AppOpenAd::LoadCallback callback) {
  Say("load " + Describe(AdFormat::AppOpen, adUnitId) + " (" + ::ToString(orientation) + ", " +
      request.ToString() + ")");
  std::weak_ptr<SimulatedAdNetworkCore> weakCore = m_core;
  // Works as the rewarded interstitial load does: the object comes into being only on success, and
  // the callback gets either the ad or the error, from a posted action.
  m_core->ScheduleLoad([weakCore, adUnitId, callback = std::move(callback)](const std::optional<AdError>& error,
                                                                           double took) {
    auto core = weakCore.lock();
    if (!core || !callback) return;
    const std::string what = Describe(AdFormat::AppOpen, adUnitId);
    if (error) {
      Say(what + " failed to load after " + Seconds(took) + ": " + error->ToString());
      core->Post([callback, error] { callback(nullptr, error); });
      return;
    }
    Say(what + " loaded after " + Seconds(took));
    std::shared_ptr<AppOpenAd> ad = std::make_shared<SimAppOpen>(core, adUnitId);
    core->Post([callback, ad] { callback(ad, std::nullopt); });
  });
}

AdEvent<AppState>& SimulatedAdNetwork::AppStateChanged() { return m_core->appStateChanged; }

void SimulatedAdNetwork::PostToMainLoop(std::function<void()> action) {
  if (action) m_core->Post(std::move(action));
}

void SimulatedAdNetwork::Tick(double nowSeconds) { m_core->Tick(nowSeconds); }

void SimulatedAdNetwork::NotifyAppStateChanged(AppState state) {
  m_core->appState = state;
  Say(std::string("app state ") + ToString(state));
  std::weak_ptr<SimulatedAdNetworkCore> weakCore = m_core;
  // The state travels with the action, so two quick changes arrive as two events with their own
  // values, while CurrentAppState() already gives the latest. Repeating the same state raises the
  // event again.
  m_core->Post([weakCore, state] {
    if (auto core = weakCore.lock()) core->appStateChanged.Invoke(state);
  });
}

// An empty value switches auto-close off; a negative one becomes 0, which closes the ad as soon as
// its close button works.
void SimulatedAdNetwork::SetAutoCloseAfter(std::optional<double> seconds) {
  if (seconds && *seconds < 0.0) seconds = 0.0;
  m_core->autoCloseAfter = seconds;
}

void SimulatedAdNetwork::SetScreenWidthDp(int widthDp) {
  if (widthDp > 0) m_core->screenWidthDp = widthDp;
}

std::optional<AdPresentation> SimulatedAdNetwork::Presentation() const {
  if (!m_core->shown) return std::nullopt;
  return m_core->shown->view;
}

bool SimulatedAdNetwork::CloseShownAd() { return m_core->Close(false); }

// Only counts and logs the click; no event goes to the game and the ad stays open.
bool SimulatedAdNetwork::ClickShownAd() {
  if (!m_core->shown) return false;
  ++m_core->shown->view.clicks;
  Say("click " + Describe(m_core->shown->view.format, m_core->shown->view.adUnitId));
  return true;
}

namespace {
std::shared_ptr<SimBanner> FindBanner(const std::vector<std::weak_ptr<SimAd>>& banners, int id) {
  for (const auto& weak : banners) {
    auto ad = weak.lock();
    if (!ad || ad->GetStatus() == SimAd::Status::Destroyed) continue;
    // The cast holds because CreateBannerView() is the only place that adds to this list, and it
    // adds only SimBanner objects.
    auto banner = std::static_pointer_cast<SimBanner>(ad);
    if (banner->Id() == id) return banner;
  }
  return nullptr;
}
}  // namespace

std::vector<BannerState> SimulatedAdNetwork::Banners() const {
  std::vector<BannerState> states;
  auto& banners = m_core->banners;
  // Changes the shared list although the method is const, since the core is reached through a
  // pointer. The remaining banners keep their creation order.
  banners.erase(std::remove_if(banners.begin(), banners.end(),
                               [](const std::weak_ptr<SimAd>& weak) {
                                 auto ad = weak.lock();
                                 return !ad || ad->GetStatus() == SimAd::Status::Destroyed;
                               }),
                banners.end());
  for (auto& weak : banners) {
    if (auto ad = weak.lock()) states.push_back(static_cast<SimBanner*>(ad.get())->State());
  }
  return states;
}

bool SimulatedAdNetwork::ClickBanner(int bannerId) {
  auto banner = FindBanner(m_core->banners, bannerId);
  return banner && banner->Click();
}

bool SimulatedAdNetwork::CloseBannerContent(int bannerId) {
  auto banner = FindBanner(m_core->banners, bannerId);
  return banner && banner->CloseContent();
}

const AdNetworkConfig& SimulatedAdNetwork::Config() const { return m_core->config; }
bool SimulatedAdNetwork::IsInitialized() const { return m_core->initialized; }
RequestConfiguration SimulatedAdNetwork::GetRequestConfiguration() const { return m_core->requestConfiguration; }
bool SimulatedAdNetwork::IOSAppPauseOnBackground() const { return m_core->iosPauseOnBackground; }
AppState SimulatedAdNetwork::CurrentAppState() const { return m_core->appState; }
double SimulatedAdNetwork::Now() const { return m_core->now; }
// Includes loads whose ad was dropped or destroyed meanwhile, as their entries stay until they are
// due.
size_t SimulatedAdNetwork::PendingLoadCount() const { return m_core->pending.size(); }
