#ifndef PAGE_MARKER_HH
#define PAGE_MARKER_HH

#include "smobs.hh"

// An entry between the scores of a book: a page-breaking permission for
// the entry before it, or a label for the entry after it.
class Page_marker : public Smob<Page_marker>
{
public:
  static char const *const type_p_name_;
  SCM mark_smob () const;

  Page_marker ();
  Page_marker (Page_marker const &);
  Page_marker &operator= (Page_marker const &) = delete;
  virtual ~Page_marker ();
  virtual char const *class_name () const { return "Page_marker"; }
  virtual Page_marker *clone () const { return new Page_marker (*this); }

  SCM permission_symbol () const { return symbol_; }
  SCM permission_value () const { return permission_; }
  SCM label () const { return label_; }
  void set_permission (SCM symbol, SCM value);
  void set_label (SCM label);

private:
  SCM symbol_ = SCM_EOL;
  SCM permission_ = SCM_EOL;
  SCM label_ = SCM_EOL;
};

#endif // PAGE_MARKER_HH
