/*
 * Maps handler names to launchers and keeps an ordered list of named trees. Every binding goes
 * through add, so both numbered forms get its empty-name and duplicate checks before they
 * overwrite the stored number. unbuiltHandlers asks find about each handler name in the table.
 */
#include "commands/Registry.h"


#include <stdexcept>

namespace commands {

void Registry::add(const QString& handler, Launcher launcher) {
    if (handler.isEmpty())
        throw std::logic_error("a launcher needs a handler name");
    if (bindings_.contains(handler))
        throw std::logic_error("handler " + handler.toStdString() + " has a launcher already");
    bindings_.insert(handler, {std::move(launcher), 0});
}

void Registry::addNumbered(const QString& pattern, int first, int last, const Launcher& launcher) {
    // When last is below first, nothing is bound.
    for (int n = first; n <= last; ++n) {
        const QString handler = pattern.arg(n);
        add(handler, launcher);
        // add stored number 0, and this replaces it: "CH%1Click", 1, 12 binds CH3Click with number
        // 3.
        bindings_[handler].number = n;
    }
}

void Registry::addNumbered(std::initializer_list<const char*> handlers, int first,
                           const Launcher& launcher) {
    int n = first;
    for (const char* handler : handlers) {
        add(QLatin1String(handler), launcher);
        // The post-increment gives the next name first + 1.
        bindings_[QLatin1String(handler)].number = n++;
    }
}

void Registry::addTree(const QString& tree, TreeFiller fill, Launcher doubleClick) {
    for (const Tree& t : trees_)
        if (t.name == tree)
            throw std::logic_error("tree " + tree.toStdString() + " is registered already");
    trees_.append({tree, std::move(fill), std::move(doubleClick)});
}

const Registry::Binding* Registry::find(const QString& handler) const {
    const auto it = bindings_.constFind(handler);
    return it == bindings_.constEnd() ? nullptr : &*it;
}

QStringList Registry::handlers() const {
    // QHash keys come out in no set order.
    return bindings_.keys();
}

QStringList unbuiltHandlers(std::span<const platform::Row> table, const Registry& registry) {
    return platform::unbuiltHandlers(table,
                                     [&registry](const QString& handler) { return registry.find(handler) != nullptr; });
}

} // namespace commands
