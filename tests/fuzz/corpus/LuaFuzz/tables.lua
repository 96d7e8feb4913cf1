local t = {}
for i = 1, 100 do t[i] = Random(1, 6) .. "x" end
return string.rep("a", 10):gsub("a", "b")
