#ifndef ENGRAVER_GROUP_HH
#define ENGRAVER_GROUP_HH

#include "engraver.hh"
#include "translator-group.hh"

#include <vector>

struct Announce_grob_info
{
  Grob_info info_;
  Direction start_end_;
};

// The acknowledgers of one grob name in one group.
class Engraver_dispatch_list : public Simple_smob<Engraver_dispatch_list>
{
public:
  static SCM create (SCM translators, SCM interfaces, Direction d);
  void apply (Grob_info info) const;
  std::vector<Method_instance> const &entries () const { return dispatch_; }

private:
  std::vector<Method_instance> dispatch_;
};

// Set before the group part is built, so that the mark hook always finds
// valid values.
class Preinit_Engraver_group
{
protected:
  SCM acknowledge_hash_table_drul_[2] = {SCM_EOL, SCM_EOL};
};

// The group of every context on the engraving side: collects the grobs
// announced here and below and runs the acknowledgement rounds.
class Engraver_group : private Preinit_Engraver_group, public Translator_group
{
public:
  Engraver_group ();
  char const *class_name () const override { return "Engraver_group"; }
  void connect_to_context (Context *c) override;
  void disconnect_from_context () override;
  void derived_mark () const override;
  virtual void announce_grob (Grob_info info, Direction d, Context *reroute);
  virtual void acknowledge_grobs ();

  void do_announces ();
  bool pending_grobs () const;
  void override (SCM ev);
  void revert (SCM ev);

  // Rounds of one do_announces, or announcements acknowledged in it, past
  // these are dropped with an error.
  static constexpr int max_rounds_ = 1000;
  static constexpr long max_announcements_ = 100000;

protected:
  struct Round_count
  {
    int rounds_ = 0;
    long announcements_ = 0;
    bool reported_ = false;
    bool over () const
    {
      return rounds_ > max_rounds_ || announcements_ > max_announcements_;
    }
  };
  void do_announces (Round_count &count);

  std::vector<Announce_grob_info> announce_infos_;
  // Announcements one pass may take, those it took: acknowledgers that
  // answer with new grobs extend the pass they are in.
  long pass_budget_ = max_announcements_;
  long pass_taken_ = 0;
};

#endif // ENGRAVER_GROUP_HH
