#ifndef STAFF_SYMBOL_ENGRAVER_HH
#define STAFF_SYMBOL_ENGRAVER_HH

#include "drul-array.hh"
#include "engraver.hh"

class Spanner;

// The staff lines of a context, started and stopped by staff-span
// events; every grob below points at them.
class Staff_symbol_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Staff_symbol_engraver);

public:
  void finalize () override;
  void disconnect_from_context (Context *c) override;
  void acknowledge_grob (Grob_info info) override;
  void listen_staff_span (Stream_event *ev);
  void process_music ();
  void stop_translation_timestep ();

protected:
  virtual void start_spanner ();
  virtual void stop_spanner ();
  void announce_ended ();

  // The start (LEFT) and stop (RIGHT) events of this time step.
  Drul_array<Stream_event *> pending_span_events_ {nullptr, nullptr};
  Spanner *current_staff_ = nullptr;
  Spanner *ended_staff_ = nullptr;
  // Whether the end of ended_staff_ was announced in its own step.
  bool end_announced_ = false;
  bool first_start_pending_ = true;
  bool reported_no_column_ = false;
};

#endif // STAFF_SYMBOL_ENGRAVER_HH
