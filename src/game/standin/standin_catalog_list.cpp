// The catalog's list as the tag windows see it: until the catalog is built
// no catalog is ever open.
#include "submenu/m_tag_ovl.h"

__attribute__((weak)) s32 mCL_get_tag_list(Submenu*, mTG_catalog_list*) { return 0; }
