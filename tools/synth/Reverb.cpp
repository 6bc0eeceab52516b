/*
 * Feeds each sample to parallel delay loops, averages their outputs and passes the result through
 * two delay stages in series. The state starts silent and carries over between calls.
 */
#include "Reverb.h"

namespace aqsynth {

Reverb::Reverb(float feedback, float damping) : m_feedback(feedback), m_damping(damping) {
  // Mutually prime lengths so the echoes do not pile up into a pitch.
  for (std::size_t n : {558u, 594u, 638u, 678u}) m_combs.push_back({std::vector<float>(n, 0.0f)});
  for (std::size_t n : {278u, 220u}) m_allpasses.push_back({std::vector<float>(n, 0.0f)});
}

float Reverb::Process(float x) {
  float sum = 0;
  for (Comb& c : m_combs) {
    float out = c.line[c.pos];
    // Smoothing inside the loop dulls each repeat further; higher damping keeps more of the
    // previous value.
    c.store = out * (1 - m_damping) + c.store * m_damping;
    c.line[c.pos] = x + c.store * m_feedback;
    c.pos = (c.pos + 1) % c.line.size();
    sum += out;
  }
  float y = sum * 0.25f;
  for (Allpass& a : m_allpasses) {
    float buffered = a.line[a.pos];
    float out = buffered - y;
    a.line[a.pos] = y + buffered * 0.5f;
    a.pos = (a.pos + 1) % a.line.size();
    y = out;
  }
  return y;
}

}  // namespace aqsynth
