#!shebang line
x = setmetatable({}, {__index = function(t, k) return k end})
assert(x.y == "y")
print(string.format("%5.2f %s %q", 1.5, "a", "b\n"))
