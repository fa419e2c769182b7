/*
 * Stores a marker's three Scheme values, which start as the empty list, and reports them to the
 * garbage collector.
 */
#include "page-marker.hh"

char const *const Page_marker::type_p_name_ = "vo:page-marker?";

Page_marker::Page_marker ()
{
  smobify_self ();
}

Page_marker::Page_marker (Page_marker const &src) : Smob<Page_marker> (src)
{
  smobify_self ();
  symbol_ = src.symbol_;
  permission_ = src.permission_;
  label_ = src.label_;
}

Page_marker::~Page_marker () = default;

SCM
Page_marker::mark_smob () const
{
  // A field left out here could be collected while the marker still holds it.
  scm_gc_mark (symbol_);
  scm_gc_mark (permission_);
  scm_gc_mark (label_);
  return SCM_EOL;
}

void
Page_marker::set_permission (SCM symbol, SCM value)
{
  symbol_ = symbol;
  permission_ = value;
}

void
Page_marker::set_label (SCM label)
{
  label_ = label;
}
