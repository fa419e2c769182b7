#include "smobs.hh"
#include "vora-guile-macros.hh"

#include <vector>

// A value wrapped so that the collection-time check of parsed objects
// leaves it alone.
class Undead : public Simple_smob<Undead>
{
public:
  static char const *const type_p_name_;

  explicit Undead (SCM object) : object_ (object) {}
  SCM object () const { return object_; }

  int print_smob (SCM port, scm_print_state *) const
  {
    scm_puts ("#<Undead ", port);
    scm_display (object_, port);
    scm_puts (" >", port);
    return 1;
  }

private:
  SCM object_;
};

char const *const Undead::type_p_name_ = "vo:undead?";

// Objects found alive that should have been dead.  Nothing registers one.
struct parsed_dead
{
  SCM data = SCM_UNDEFINED;
  static std::vector<parsed_dead *> elements;

  // Every slot that held a value, emptied, in reverse order of the records.
  static SCM readout ()
  {
    SCM result = SCM_EOL;
    for (parsed_dead *p : elements)
      if (!SCM_UNBNDP (p->data))
        {
          result = scm_cons (p->data, result);
          p->data = SCM_UNDEFINED;
        }
    return result;
  }
};

std::vector<parsed_dead *> parsed_dead::elements;

VO_DEFINE (vo_make_undead, "vo:make-undead", 1, 0, 0, (SCM object),
           "This packages @var{object} in a manner that keeps it from "
           "triggering \"Parsed object should be dead\" messages.")
{
  return Undead (object).smobbed_copy ();
}

VO_DEFINE (vo_get_undead, "vo:get-undead", 1, 0, 0, (SCM undead),
           "Get back object from @var{undead}.")
{
  VO_ASSERT_SMOB (Undead, undead, 1);
  return unsmob<Undead> (undead)->object ();
}

VO_DEFINE (vo_parsed_undead_list_x, "vo:parsed-undead-list!", 0, 0, 0, (),
           "Return the list of objects that have been found live that should "
           "have been dead, and clear that list.")
{
  return parsed_dead::readout ();
}
