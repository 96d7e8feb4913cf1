function f(n) if n == 0 then return 0 end return 1 + f(n - 1) end
f(50)
local co = coroutine.create(function(a) coroutine.yield(a) error("x") end)
print(coroutine.resume(co, 1))
print(pcall(coroutine.resume, co))
