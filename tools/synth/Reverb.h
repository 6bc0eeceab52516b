#pragma once
#include <vector>

namespace aqsynth {

// A small room: four damped combs into two allpasses (the classic Schroeder
// layout), tuned for 22050 Hz. Warmth for the music; cues stay dry.
class Reverb {
 public:
  explicit Reverb(float feedback = 0.8f, float damping = 0.3f);
  float Process(float x);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t pos = 0;
    float store = 0;
  };
  struct Allpass {
    std::vector<float> line;
    std::size_t pos = 0;
  };
  std::vector<Comb> m_combs;
  std::vector<Allpass> m_allpasses;
  float m_feedback;
  float m_damping;
};

}  // namespace aqsynth
