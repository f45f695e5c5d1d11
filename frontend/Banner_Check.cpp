/*
 * Sets the listed banners opposite to its own state: hidden on enable, shown on disable.
 * Destruction hides them again, whatever came before.
 */
#include "frontend/Banner_Check.h"

#include "frontend/helpers.h"
#include "platform/core/log.h"

namespace zorvo {

void Banner_Check::describe(zr::ClassBuilder<Banner_Check>& c) { c.field("banners", &Banner_Check::banners); }

void Banner_Check::on_enable() { fe::set_all_active(banners, false); }
void Banner_Check::on_disable() { fe::set_all_active(banners, true); }
void Banner_Check::on_destroy() {
  fe::set_all_active(banners, false);
  zr::log_line("checked destroy");
}

}  // namespace zorvo
