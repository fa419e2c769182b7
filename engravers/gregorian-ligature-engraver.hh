#ifndef GREGORIAN_LIGATURE_ENGRAVER_HH
#define GREGORIAN_LIGATURE_ENGRAVER_HH

#include "ligature-engraver.hh"

// Chant ligatures: normalises each head's prefixes, works out how each
// head meets its neighbours, and hands the heads to a style.
class Gregorian_ligature_engraver : public Coherent_ligature_engraver
{
public:
  explicit Gregorian_ligature_engraver (Context *c)
    : Coherent_ligature_engraver (c)
  {
  }

  void listen_pes_or_flexa (Stream_event *ev);
  void stop_translation_timestep ();

  // The prefix set of G's prefix properties, checked against the rules
  // of which prefixes go together; warns at G for each change.
  static int fix_prefixes (Grob *g);
  // Stores the normalised prefix-set of every head.
  static void check_and_fix_all_prefixes (std::vector<Grob_info> const &heads);
  // Stores each head's context-info.
  static void provide_context_info (std::vector<Grob_info> const &heads);

protected:
  void build_ligature (Spanner *ligature,
                       std::vector<Grob_info> const &heads) override;
  virtual void transform_heads (Spanner *ligature,
                                std::vector<Grob_info> const &heads)
    = 0;

private:
  Stream_event *pes_or_flexa_event_ = nullptr;
};

#endif // GREGORIAN_LIGATURE_ENGRAVER_HH
